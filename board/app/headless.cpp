#include "board/app/headless.h"

#include "board/app/event_lines.h"
#include "board/app/serve_line.h"
#include "board/decoder/board.h"

#include <cstdio>
#include <string>

namespace tonvale::board {

namespace {

// A quiet line ends a run of errors, so their counts show without waiting
// for the next good event.
constexpr int QuietMs = 250;

// Flushed line by line: whoever reads the board sees each event as it comes.
void PrintLines(const std::vector<std::string>& Lines) {
    for (const std::string& Line : Lines) {
        std::fwrite(Line.data(), 1, Line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void PrintEvents(TEventLines& Lines, const std::vector<TBoardEvent>& Events) {
    for (const TBoardEvent& Event : Events)
        PrintLines(Lines.Add(Event));
}

} // namespace

int RunHeadless(TBoardLine& Line, int StopFd) {
    TBoard Board;
    TEventLines Lines;
    std::string Error;
    const EServeEnd End = ServeLine(
        Line, StopFd,
        {.Bytes = [&](const std::string& Bytes) { PrintEvents(Lines, Board.Feed(Bytes)); },
         .QuietMs = [&] { return Lines.Pending() ? QuietMs : -1; },
         .Quiet =
             [&] {
                 PrintLines(Lines.Flush());
                 return false;
             }},
        Error);
    PrintLines(Lines.Flush());
    switch (End) {
    case EServeEnd::Stopped:
    case EServeEnd::Quiet:
        return 0;
    case EServeEnd::Gone:
        std::fprintf(stderr, "tonvale-board: %s has gone\n", Line.PeerPath().c_str());
        return 1;
    case EServeEnd::Failed:
        break;
    }
    std::fprintf(stderr, "tonvale-board: %s\n", Error.c_str());
    return 1;
}

} // namespace tonvale::board
