// Tonvale: a three-band equalizer for the FPGA audio processor on a serial line.

#include "ui/tonvale_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    // Lets the desktop match the window to tonvale.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tonvale"));
    tonvale::TfrmMain frmMain; // asks for the port and sets the board up
    frmMain.show();
    return QApplication::exec();
}
