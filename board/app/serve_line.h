#pragma once

// The board's wait on its line without a window, shared by the headless
// printer and --render: the line's bytes, the stop pipe and the far side's
// opens and closes, in one poll.

#include "board/app/board_line.h"

#include <functional>
#include <string>

namespace tonvale::board {

// Why ServeLine returned.
enum class EServeEnd {
    Stopped, // the stop pipe became readable
    Quiet,   // a wait lasted its time with nothing, and Quiet ended the loop
    Gone,    // the line went away for good
    Failed,  // the wait itself failed; Error says why
};

// What the caller does with what comes.
struct TServeHandlers {
    // Each piece of the line's bytes, in order.
    std::function<void(const std::string& Bytes)> Bytes;
    // How long the next wait may pass with nothing, in milliseconds; -1 for
    // no end. Asked before every wait.
    std::function<int()> QuietMs;
    // A wait passed its time with nothing; true ends the loop.
    std::function<bool()> Quiet;
};

EServeEnd ServeLine(TBoardLine& Line, int StopFd, const TServeHandlers& Handlers,
                    std::string& Error);

} // namespace tonvale::board
