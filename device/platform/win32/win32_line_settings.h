#pragma once

// The line settings in DCB terms. A configured line is binary and
// transparent, as the POSIX backend's raw mode: no flow control in either
// direction, modem lines ignored, no byte replaced or dropped, and a line
// error does not block later calls.

#include "device/platform/serial_platform.h"

#include <windows.h>

namespace tonvale::platform::win32 {

LineSettings ToLineSettings(const DCB& Line);

// Turns Line into the transparent line that Settings describe; false, leaving
// Line as it was, for a rate of 0 or less or a format that IsLineFormat
// refuses. Every field that LineSettings does not carry stays as it was.
bool ApplyLineSettings(DCB& Line, const LineSettings& Settings);

// Whether Actual, read back from the driver, holds everything that
// ApplyLineSettings put into Wanted: SetCommState can succeed with less than
// was asked.
bool HoldsLineSettings(const DCB& Wanted, const DCB& Actual);

} // namespace tonvale::platform::win32
