#pragma once

// The line settings in DCB terms, as posix_line_settings.h has them in
// termios terms: a configured line is binary and transparent, and a line
// error does not block later calls.

#include "device/platform/serial_platform.h"

#include <windows.h>

namespace tonvale::platform::win32 {

LineSettings ToLineSettings(const DCB& Line);

// False, leaving Line as it was, for a rate of 0 or less or a format that
// IsLineFormat refuses. What LineSettings does not carry stays as it was.
bool ApplyLineSettings(DCB& Line, const LineSettings& Settings);

// SetCommState can succeed with less than was asked.
bool HoldsLineSettings(const DCB& Wanted, const DCB& Actual);

} // namespace tonvale::platform::win32
