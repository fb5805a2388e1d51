#pragma once

// A start of the program for a port that a window of the same user holds
// already: instead of failing on a busy port, it hands that window what it
// was asked for (the preset's gains, the set-up again, or to come to the
// front) and ends.

#include "ui/main_window/start_options.h"

#include <optional>

namespace tonvale {

// nullopt: no window of this user's holds the port, start as usual.
// Otherwise the exit status, after one line that says what happened.
std::optional<int> HandOverToWindow(const TStartOptions& Start);

} // namespace tonvale
