#pragma once

// The board without a window: one line per decoded event on standard output.

#include "board/app/board_line.h"

namespace tonvale::board {

// Serves Line until StopFd becomes readable (returns 0) or the line goes
// away (returns 1).
int RunHeadless(TBoardLine& Line, int StopFd);

} // namespace tonvale::board
