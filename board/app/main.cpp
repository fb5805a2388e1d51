// tonvale-board: a virtual board on a pseudo-terminal or a serial port.
//   tonvale-board [--headless] [--port PATH | --link PATH] [--version]

#include "board/app/board_line.h"
#include "board/app/board_window.h"
#include "board/app/display_check.h"
#include "board/app/headless.h"
#include "board/app/line_reader.h"
#include "board/app/peer_link.h"
#include "board/app/stop_signals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <memory>
#include <string>

using namespace tonvale::board;

namespace {

constexpr const char* Usage =
    "Usage: tonvale-board [--headless] [--port PATH | --link PATH] [--version]\n"
    "A virtual audio-processor board: decodes what tonvale sends as the board\n"
    "would. Without --port, it opens a pseudo-terminal and prints the path of\n"
    "its far side as the first line of output; point the program's port at it.\n"
    "\n"
    "Options:\n"
    "  --headless   no window: one line per decoded event on standard output\n"
    "  --port PATH  serve a serial device instead, at 115200 8N1\n"
    "  --link PATH  also keep a symbolic link at PATH to that pseudo-terminal;\n"
    "               a restarted board moves it, so the program reconnects\n"
    "  --version    print the version and exit\n"
    "  -h, --help   print this help and exit\n";

struct TOptions {
    bool Headless = false;
    bool Help = false;
    bool Version = false;
    std::string Port;
    std::string Link;
};

// False with Error naming what was wrong.
bool ParseOptions(int Argc, char** Argv, TOptions& Options, std::string& Error) {
    for (int I = 1; I < Argc; ++I) {
        const std::string Arg = Argv[I];
        if (Arg == "--headless")
            Options.Headless = true;
        else if (Arg == "--help" || Arg == "-h")
            Options.Help = true;
        else if (Arg == "--version")
            Options.Version = true;
        else if (Arg == "--port" && I + 1 < Argc)
            Options.Port = Argv[++I];
        else if (Arg == "--link" && I + 1 < Argc)
            Options.Link = Argv[++I];
        else if (Arg == "--port")
            Error = "--port needs a device path";
        else if (Arg == "--link")
            Error = "--link needs a path";
        else
            Error =
                (Arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + Arg + "'";
        if (!Error.empty())
            return false;
    }
    if (!Options.Port.empty() && !Options.Link.empty()) {
        Error = "--link names a pseudo-terminal, --port a serial device: not both";
        return false;
    }
    return true;
}

// The window's application, made before the line is announced: a script
// that trusts the first line must not take a board that cannot show its
// window for one that started.
std::unique_ptr<QApplication> OpenDisplay(int& Argc, char** Argv) {
    BeginDisplayCheck();
    auto App = std::make_unique<QApplication>(Argc, Argv);
    EndDisplayCheck();
    return App;
}

int RunWindow(QApplication& App, TBoardLine& Line, int StopFd) {
    TBoardWindow Window(QString::fromStdString(Line.PeerPath()));
    auto* Reader = new TLineReader(Line, &Window);
    QObject::connect(Reader, &TLineReader::BytesArrived, &Window, &TBoardWindow::HandleBytes);
    QObject::connect(Reader, &TLineReader::LineClosed, &Window, &TBoardWindow::HandleLineClosed);
    auto* Stop = new QSocketNotifier(StopFd, QSocketNotifier::Read, &Window);
    QObject::connect(Stop, &QSocketNotifier::activated, &App, &QApplication::quit);
    Window.show();
    return App.exec();
}

} // namespace

int main(int Argc, char** Argv) {
    // Before anything starts a thread, so that every thread keeps them blocked.
    const int StopFd = OpenStopSignals();
    TOptions Options;
    std::string OptionError;
    if (!ParseOptions(Argc, Argv, Options, OptionError)) {
        // As the program says it: the problem, and where the usage is.
        std::fprintf(stderr, "tonvale-board: %s; see --help\n", OptionError.c_str());
        return 2;
    }
    if (Options.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Options.Version) {
        std::puts("tonvale-board " TONVALE_BOARD_VERSION);
        return 0;
    }
    if (StopFd < 0) {
        std::perror("tonvale-board: signalfd");
        return 1;
    }
    const std::unique_ptr<QApplication> App = Options.Headless ? nullptr : OpenDisplay(Argc, Argv);
    std::string Error;
    const std::unique_ptr<TBoardLine> Line = Options.Port.empty()
                                                 ? TBoardLine::OpenPseudoTerminal(Error)
                                                 : TBoardLine::OpenPort(Options.Port, Error);
    if (!Line) {
        std::fprintf(stderr, "tonvale-board: %s\n", Error.c_str());
        return 1;
    }
    std::unique_ptr<TPeerLink> Link;
    if (!Options.Link.empty()) {
        Link = std::make_unique<TPeerLink>(Options.Link, Line->PeerPath(), Error);
        if (!Link->Made()) {
            std::fprintf(stderr, "tonvale-board: %s\n", Error.c_str());
            return 1;
        }
    }
    if (Options.Port.empty()) {
        std::printf("%s\n", Line->PeerPath().c_str());
        std::fflush(stdout);
    }
    return App ? RunWindow(*App, *Line, StopFd) : RunHeadless(*Line, StopFd);
}
