// Tonvale: a three-band equalizer for the FPGA audio processor on a serial line.

#include "ui/app/board_apply.h"
#include "ui/app/board_commands.h"
#include "ui/app/command_line.h"
#include "ui/app/console.h"
#include "ui/app/display_check.h"
#include "ui/app/quit_signals.h"
#include "ui/app/second_start.h"
#include "ui/app/translations.h"
#include "ui/app/window_number_lock.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/presets/fit_import.h"
#include "ui/presets/last_gains.h"
#include "ui/presets/preset_actions.h"
#include "ui/widgets/desktop_window.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

// --apply needs no display and makes no widget.
int Apply(int argc, char* argv[], const tonvale::TStartOptions& Start) {
    QCoreApplication Application(argc, argv);
    const tonvale::TTranslations Language;
    if (const auto Exit = tonvale::HandOverToWindow(Start))
        return *Exit; // a window of ours holds the device and did it
    return Start.Identify ? tonvale::IdentifyBoard(Start) : tonvale::ApplyToBoard(Start);
}

// The command line is read, and --help printed, in the user's language
// before any display is asked for.
std::optional<int> ReadCommandLine(int argc, char* argv[], tonvale::TStartOptions& Start) {
    int Count = argc;
    QCoreApplication Reading(Count, argv);
    const tonvale::TTranslations Language;
    return tonvale::HandleCommandLine(argc, argv, Start);
}

} // namespace

int main(int argc, char* argv[]) {
    tonvale::AttachParentConsole(); // Windows: the messages reach the console we came from
    tonvale::EscapeLogLines();      // what came from outside cannot steer the terminal
    tonvale::TStartOptions Start;
    if (const auto Exit = ReadCommandLine(argc, argv, Start))
        return *Exit; // --help, --version or a wrong option: no window
    // The fit's tables meanwhile, for a start that fits a file.
    const tonvale::TFitterAhead Tables(!Start.FitPath.isEmpty());
    if (Start.ListBoards || !Start.NameBoard.isEmpty() || !Start.ForgetBoard.isEmpty()) {
        const QCoreApplication Application(argc, argv);
        return tonvale::RunBoardCommand(Start).value_or(0);
    }
    if (const auto Exit = tonvale::FindNamedBoard(Start))
        return *Exit; // --board names no board that is plugged in
    if (Start.Apply || Start.Identify)
        return Apply(argc, argv, Start);
    // A window of ours holds the port: it takes what we were asked for.
    if (const auto Exit = tonvale::HandOverToWindow(Start))
        return *Exit;
    tonvale::BeginDisplayCheck("tonvale"); // no display: one line and status 1
    QApplication Application(argc, argv);
    tonvale::EndDisplayCheck();
    const tonvale::TTranslations Language;
    tonvale::QuitOnSignals(Application); // SIGTERM and the like close the window
    QApplication::setWindowIcon(tonvale::ProgramIcon());
    // Lets the desktop match the window to tonvale.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tonvale"));
    const tonvale::TWindowNumberLock WindowNumber; // a second window opens beside the first
    Start.WindowNumber = WindowNumber.Number();
    if (!Start.PresetPath.isEmpty()) {
        tonvale::SayLastGainsPassedOver(QStringLiteral("--preset"), Start.PresetPath);
        Start.Gains = tonvale::LoadStartPreset(Start.PresetPath); // else 0 dB
    }
    // The window fits --fit's file once it knows its board (perhaps chosen
    // in the dialog): only that board's allowed gains are searched.
    if (!Start.FitPath.isEmpty())
        tonvale::SayLastGainsPassedOver(QStringLiteral("--fit"), Start.FitPath);
    // Asks for the port unless --port names it, and sets the board up: with
    // the start's gains, else the board's own when its starts take them.
    tonvale::TfrmMain frmMain(Start);
    frmMain.show();
    return QApplication::exec();
}
