#pragma once

// The board commands of the command line: --name-board, --forget-board and
// --list-boards, each of which runs alone and exits, and --board, which
// finds the named board's port for whatever else runs.

#include "ui/main_window/start_options.h"

#include <optional>

namespace tonvale {

// nullopt when Start names no board command; otherwise its exit status,
// after its lines.
std::optional<int> RunBoardCommand(const TStartOptions& Start);

// Sets Start.Port to the port that the board of --board is on now, and
// Start.BoardMostBoost to the most boost of the board started. nullopt:
// go on; otherwise the exit status (1) after a line that names the boards
// known, for a board that is unknown or not plugged in.
std::optional<int> FindNamedBoard(TStartOptions& Start);

} // namespace tonvale
