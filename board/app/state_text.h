#pragma once

// The board's state as plain text for the window: counters, mute, bands, the
// block waiting for its load word, program memory and codec registers.

#include "board/decoder/board_state.h"

#include <string>

namespace tonvale::board {

// No line is wider than this many characters with the numbers the program
// sends (coefficients of up to eight digits and a sign).
inline constexpr int StateColumns = 45;

std::string DescribeState(const TBoardState& State);

// The lines of a set-up board's state before its codec registers: counters,
// mute, the three bands with the block and the seven-word program. The pane
// shows them all without scrolling.
int StateLinesToShow();

} // namespace tonvale::board
