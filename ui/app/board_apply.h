#pragma once

// tonvale --apply: the board on the port set up without a window, for a
// service, a udev rule or a script. The bytes are the window's start-up with
// the preset's gains (and a Mute press after it with --mute); the program
// waits until they have left the driver and closes the port. Needs no
// display and makes no widget: it runs under a QCoreApplication.

#include "ui/main_window/start_options.h"

namespace tonvale {

// The exit status: 0 once the board has it all, 1 with one line on standard
// error that names the port and the reason. A preset that is refused sends
// nothing at all.
int ApplyToBoard(const TStartOptions& Start);

} // namespace tonvale
