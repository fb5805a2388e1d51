#pragma once

// tonvale-board --render: the board set up by the program over the line,
// then an audio file played through it into another.

#include "board/app/board_line.h"
#include "board/decoder/board_state.h"

#include <optional>
#include <string>

namespace tonvale::board {

// Decodes Line until the program has opened it, sent what it had to send and
// let go of it (no open and no byte for a moment). nullopt when StopFd became
// readable first or the line failed, with Error saying which.
std::optional<TBoardState> ServeUntilLetGo(TBoardLine& Line, int StopFd, std::string& Error);

// Plays In through the bands and mute of State into Out, a 32-bit float WAV
// of In's rate and channels. In must be at the board's rate. Out is written
// beside itself first and takes its name only once complete.
bool RenderFile(const TBoardState& State, const std::string& In, const std::string& Out,
                std::string& Error);

} // namespace tonvale::board
