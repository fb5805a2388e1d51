#pragma once

// tonvale-board --live: the board between an audio server's pipe sink and
// pipe source. It reads raw 32-bit float mono samples at 48 kHz from the
// sink's FIFO at the board's own pace (the clock, as a converter would),
// plays them through the bands and mute it holds now, and writes them to the
// source's FIFO; meanwhile it decodes the line, so every change the program
// sends is heard from the next block on.

#include "board/app/board_line.h"

#include <string>

namespace tonvale::board {

// Until StopFd becomes readable (0) or the line or a FIFO fails (1, with a
// line on standard error).
int RunLive(TBoardLine& Line, int StopFd, const std::string& SinkFifo,
            const std::string& SourceFifo);

} // namespace tonvale::board
