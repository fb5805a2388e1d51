/*
 * Runs the board as one poll loop over the line, the stop descriptor and the line's peer watch.
 * Bytes read are fed to the decoder, and its events pass through the error grouping to standard
 * output. Counts still held back are printed on a quiet spell, on a stop and when the line closes.
 */
#include "board/app/headless.h"

#include "board/app/event_lines.h"
#include "board/decoder/board.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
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
    std::string Bytes;
    // The peer watch descriptor may be negative; poll skips such an entry and leaves its revents
    // at 0.
    pollfd Waits[3] = {{Line.Descriptor(), POLLIN, 0},
                       {StopFd, POLLIN, 0},
                       {Line.PeerWatchDescriptor(), POLLIN, 0}};
    for (;;) {
        // The timeout applies only while a run of errors is open; otherwise the loop sleeps until
        // a descriptor has something.
        const int Ready = ::poll(Waits, 3, Lines.Pending() ? QuietMs : -1);
        if (Ready < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "tonvale-board: poll: %s\n", std::strerror(errno));
            return 1;
        }
        if (Ready == 0 || Waits[1].revents != 0)
            PrintLines(Lines.Flush());
        // Stop is looked at before the line, so bytes that became readable in the same round are
        // not decoded.
        if (Waits[1].revents != 0)
            return 0;
        if (Waits[2].revents != 0)
            Line.HandlePeerWatch();
        // Any flag leads to a read, POLLHUP and POLLERR included, since poll reports those
        // unasked. Skipping them would make the loop spin on a line that hung up.
        if (Waits[0].revents == 0)
            continue;
        switch (Line.Read(Bytes)) {
        case TBoardLine::EReadResult::Data:
            PrintEvents(Lines, Board.Feed(Bytes));
            break;
        case TBoardLine::EReadResult::Nothing:
            break;
        case TBoardLine::EReadResult::Closed:
            PrintLines(Lines.Flush());
            std::fprintf(stderr, "tonvale-board: %s has gone\n", Line.PeerPath().c_str());
            return 1;
        }
    }
}

} // namespace tonvale::board
