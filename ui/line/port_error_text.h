#pragma once

// The words for a failure of the serial port, made from the kind device/
// reports and the names and numbers beside it, in the user's language. The
// system's own words stay as the system gave them.

#include "device/simple232.h"

#include <QString>

namespace tonvale {

enum class EPortWords {
    Translated, // in the user's language
    Source,     // as the sources have them, for the log
};

// "COM3 is locked by process 4711 (/run/lock/LCK..ttyS0)"; empty for no failure.
QString PortErrorText(const TComError& Error, EPortWords Words = EPortWords::Translated);
// What to check when no port is listed at all, in this system's terms.
QString NoPortsAdvice();

} // namespace tonvale
