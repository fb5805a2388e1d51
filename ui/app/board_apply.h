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
// Without gains of the command line's, a named board (--board, or the board
// the port's device is) gets its own: its start preset, else its last gains
// and mute; every band held at its most boost.
int ApplyToBoard(const TStartOptions& Start);

// tonvale --identify: three mute pulses (on, 0.3 s, off, 0.3 s) and then
// the mute the board was last sent, so a person hears which board it is.
int IdentifyBoard(const TStartOptions& Start);

} // namespace tonvale
