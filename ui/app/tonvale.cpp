// Tonvale: a three-band equalizer for the FPGA audio processor on a serial line.

#include "ui/app/command_line.h"
#include "ui/app/display_check.h"
#include "ui/app/quit_signals.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/presets/preset_actions.h"
#include "ui/widgets/desktop_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tonvale::TStartOptions Start;
    if (const auto Exit = tonvale::HandleCommandLine(argc, argv, Start))
        return *Exit;                      // --help, --version or a wrong option: no window
    tonvale::BeginDisplayCheck("tonvale"); // no display: one line and status 1
    QApplication Application(argc, argv);
    tonvale::EndDisplayCheck();
    tonvale::QuitOnSignals(Application); // SIGTERM and the like close the window
    QApplication::setWindowIcon(tonvale::ProgramIcon());
    // Lets the desktop match the window to tonvale.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tonvale"));
    if (!Start.PresetPath.isEmpty())
        Start.Gains = tonvale::LoadStartPreset(Start.PresetPath); // else 0 dB
    if (!Start.FitPath.isEmpty())
        Start.Gains = tonvale::LoadStartFit(Start.FitPath); // prints the fit
    tonvale::TfrmMain frmMain(
        Start); // asks for the port unless --port names it, and sets the board up
    frmMain.show();
    return QApplication::exec();
}
