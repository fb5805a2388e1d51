#include "board/app/serve_line.h"

#include <cerrno>
#include <cstring>
#include <poll.h>

namespace tonvale::board {

EServeEnd ServeLine(TBoardLine& Line, int StopFd, const TServeHandlers& Handlers,
                    std::string& Error) {
    std::string Bytes;
    pollfd Waits[3] = {{Line.Descriptor(), POLLIN, 0},
                       {StopFd, POLLIN, 0},
                       {Line.PeerWatchDescriptor(), POLLIN, 0}};
    for (;;) {
        const int Ready = ::poll(Waits, 3, Handlers.QuietMs());
        if (Ready < 0 && errno == EINTR)
            continue;
        if (Ready < 0) {
            Error = std::string("poll: ") + std::strerror(errno);
            return EServeEnd::Failed;
        }
        if (Ready == 0) {
            if (Handlers.Quiet())
                return EServeEnd::Quiet;
            continue;
        }
        if (Waits[1].revents != 0)
            return EServeEnd::Stopped;
        if (Waits[2].revents != 0)
            Line.HandlePeerWatch();
        if (Waits[0].revents == 0)
            continue;
        switch (Line.Read(Bytes)) {
        case TBoardLine::EReadResult::Data:
            Handlers.Bytes(Bytes);
            break;
        case TBoardLine::EReadResult::Nothing:
            break;
        case TBoardLine::EReadResult::Closed:
            return EServeEnd::Gone;
        }
    }
}

} // namespace tonvale::board
