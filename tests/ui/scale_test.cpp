// The port dialog and the main window at the desktop's scale, on Qt's windows
// platform: no caption or label is cut. scripts/windows runs it under Wine at
// 96 and 192 DPI (Wine's LogPixels).

#include "nothing_cut.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace tonvale {
namespace {

TEST(AtTheDesktopsScale, NoCaptionOfThePortDialogIsCut) {
    TfrmComSelect Form;
    Form.show();
    QApplication::processEvents();
    testing::ExpectNothingCut(Form);
}

TEST(AtTheDesktopsScale, NoCaptionOrGainOfTheWindowIsCut) {
    // The window's start asks for the port: cancel, so no port is opened.
    QTimer Cancel;
    QObject::connect(&Cancel, &QTimer::timeout, [] {
        if (QWidget* Dialog = QApplication::activeModalWidget())
            Dialog->close();
    });
    Cancel.start(50);
    TfrmMain Window;
    Cancel.stop();
    Window.show();
    QApplication::processEvents();
    testing::ExpectNothingCut(Window);
}

} // namespace
} // namespace tonvale

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
