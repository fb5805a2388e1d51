// The UI tests need one QApplication for the whole run. Windows go to Qt's
// offscreen platform unless the caller chose another one to watch them, and
// the remembered port to a folder of the run's own.

#include "support/scratch_settings.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    tonvale::testing::UseScratchSettings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
