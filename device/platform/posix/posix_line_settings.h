#pragma once

// The line settings in termios terms. A configured line is 8-bit transparent:
// raw mode (no echo, no CR/LF translation, no signal, erase or flow-control
// characters acting on the data), receiver on, modem-control lines ignored,
// no hardware or software flow control, and the caller's rate and format.

#include "device/platform/serial_platform.h"

#include <optional>
#include <termios.h>

namespace tonvale::platform::posix {

// The termios speed for a baud rate; nullopt for a rate with no standard
// speed, which the driver cannot take.
std::optional<speed_t> SpeedForBaudRate(std::int32_t BaudRate);

// The baud rate of a termios speed; 0 for one that has none.
std::int32_t BaudRateForSpeed(speed_t Speed);

LineSettings ToLineSettings(const termios& Line);

// Turns Line into the transparent line that Settings describe; false when a
// setting has no termios form (an unknown rate, or a format that IsLineFormat
// refuses), leaving Line as it was.
bool ApplyLineSettings(termios& Line, const LineSettings& Settings);

// Whether Actual, read back from the driver, holds everything that
// ApplyLineSettings put into Wanted. Drivers may drop what they cannot do
// without failing the write.
bool HoldsLineSettings(const termios& Wanted, const termios& Actual);

} // namespace tonvale::platform::posix
