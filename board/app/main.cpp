// tonvale-board: a virtual board on a pseudo-terminal or a serial port.
//   tonvale-board [--headless] [--port PATH | --link PATH] [--version]
//   tonvale-board --render IN.wav OUT.wav
//   tonvale-board --live SINK.fifo SOURCE.fifo

#include "board/app/audio_live.h"
#include "board/app/audio_render.h"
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
#include <iterator>
#include <memory>
#include <optional>
#include <string>

using namespace tonvale::board;

namespace {

constexpr const char* Usage =
    "Usage: tonvale-board [--headless] [--port PATH | --link PATH] [--version]\n"
    "       tonvale-board --render IN.wav OUT.wav\n"
    "       tonvale-board --live SINK.fifo SOURCE.fifo\n"
    "A virtual audio-processor board: decodes what tonvale sends as the board\n"
    "would. Without --port, it opens a pseudo-terminal and prints the path of\n"
    "its far side as the first line of output; point the program's port at it.\n"
    "\n"
    "Options:\n"
    "  --headless   no window: one line per decoded event on standard output\n"
    "  --port PATH  serve a serial device instead, at 115200 8N1\n"
    "  --link PATH  also keep a symbolic link at PATH to that pseudo-terminal;\n"
    "               a restarted board moves it, so the program reconnects\n"
    "  --render IN OUT\n"
    "               no window: once the program has set the board up on the\n"
    "               pseudo-terminal and let go of it, play the audio file IN\n"
    "               (at 48000 Hz) through the bands and mute it sent, into OUT\n"
    "               (32-bit float WAV), and exit\n"
    "  --live SINK SOURCE\n"
    "               no window: play what an audio server's pipe sink writes to\n"
    "               the FIFO SINK (32-bit float, mono, 48000 Hz) through the\n"
    "               bands and mute as the line sets them, into the FIFO SOURCE\n"
    "               of its pipe source, until stopped\n"
    "  --version    print the version and exit\n"
    "  -h, --help   print this help and exit\n";

struct TOptions {
    bool Headless = false;
    bool Help = false;
    bool Version = false;
    std::string Port;
    std::string Link;
    std::string RenderIn;
    std::string RenderOut;
    std::string LiveSink;
    std::string LiveSource;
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
        else if (Arg == "--render" && I + 2 < Argc) {
            Options.RenderIn = Argv[++I];
            Options.RenderOut = Argv[++I];
        } else if (Arg == "--live" && I + 2 < Argc) {
            Options.LiveSink = Argv[++I];
            Options.LiveSource = Argv[++I];
        } else if (Arg == "--live")
            Error = "--live needs the sink's FIFO and the source's FIFO";
        else if (Arg == "--render")
            Error = "--render needs an input and an output file";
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
    if (!Options.RenderIn.empty() && !Options.LiveSink.empty()) {
        Error = "--render plays a file, --live an audio server's pipes: not both";
        return false;
    }
    if (!Options.RenderIn.empty() && (!Options.Port.empty() || !Options.Link.empty())) {
        Error = "--render serves a pseudo-terminal of its own: no --port or --link";
        return false;
    }
    return true;
}

#ifdef TONVALE_BOARD_FAULTY_SECOND_BAND
// A test build: the band loaded second plays straight through, whatever it
// was sent, as a processor design that drops a band would.
void BreakSecondBand(TBoardState& State) {
    if (State.Bands.size() >= 2)
        std::next(State.Bands.begin())->second = TBandCoeffs{1 << 24, 0, 0, 0, 0};
}
#endif

// Serves the line until the program lets go, then renders. Exit status.
int RunRender(const TOptions& Options, int StopFd) {
    std::string Error;
    const std::unique_ptr<TBoardLine> Line = TBoardLine::OpenPseudoTerminal(Error);
    if (!Line) {
        std::fprintf(stderr, "tonvale-board: %s\n", Error.c_str());
        return 1;
    }
    std::printf("%s\n", Line->PeerPath().c_str());
    std::fflush(stdout);
    std::optional<TBoardState> State = ServeUntilLetGo(*Line, StopFd, Error);
#ifdef TONVALE_BOARD_FAULTY_SECOND_BAND
    if (State)
        BreakSecondBand(*State);
#endif
    if (!State || !RenderFile(*State, Options.RenderIn, Options.RenderOut, Error)) {
        std::fprintf(stderr, "tonvale-board: %s\n", Error.c_str());
        return 1;
    }
    return 0;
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
    if (!Options.RenderIn.empty())
        return RunRender(Options, StopFd);
    const bool Live = !Options.LiveSink.empty();
    const std::unique_ptr<QApplication> App =
        Options.Headless || Live ? nullptr : OpenDisplay(Argc, Argv);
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
    if (Live)
        return RunLive(*Line, StopFd, Options.LiveSink, Options.LiveSource);
    return App ? RunWindow(*App, *Line, StopFd) : RunHeadless(*Line, StopFd);
}
