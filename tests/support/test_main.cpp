// The one main of every test program: a Qt application on the main thread,
// for code that runs Qt timers (the serial port's receive poll) and, where
// TONVALE_TEST_WIDGETS is set, for windows. Windows go to Qt's offscreen
// platform unless the caller chose another one to watch them.

#ifdef TONVALE_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
