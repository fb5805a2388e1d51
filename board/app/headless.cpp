#include "board/app/headless.h"

#include "board/decoder/board.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>

namespace tonvale::board {

namespace {

// Flushed line by line: whoever reads the board sees each event as it comes.
void PrintEvents(const std::vector<TBoardEvent>& Events) {
    for (const TBoardEvent& Event : Events) {
        const std::string Line = FormatEvent(Event) + '\n';
        std::fwrite(Line.data(), 1, Line.size(), stdout);
        std::fflush(stdout);
    }
}

} // namespace

int RunHeadless(TBoardLine& Line, int StopFd) {
    TBoard Board;
    std::string Bytes;
    pollfd Waits[3] = {{Line.Descriptor(), POLLIN, 0},
                       {StopFd, POLLIN, 0},
                       {Line.PeerWatchDescriptor(), POLLIN, 0}};
    for (;;) {
        if (::poll(Waits, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "tonvale-board: poll: %s\n", std::strerror(errno));
            return 1;
        }
        if (Waits[1].revents != 0)
            return 0;
        if (Waits[2].revents != 0)
            Line.HandlePeerWatch();
        if (Waits[0].revents == 0)
            continue;
        switch (Line.Read(Bytes)) {
        case TBoardLine::EReadResult::Data:
            PrintEvents(Board.Feed(Bytes));
            break;
        case TBoardLine::EReadResult::Nothing:
            break;
        case TBoardLine::EReadResult::Closed:
            std::fprintf(stderr, "tonvale-board: %s has gone\n", Line.PeerPath().c_str());
            return 1;
        }
    }
}

} // namespace tonvale::board
