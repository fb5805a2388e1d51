#pragma once

// What the user reads of a port's failure, for tests that check the words.

#include "ui/line/port_error_text.h"

#include <string>

namespace tonvale::testing {

inline std::string Said(const TComError& Error) {
    return PortErrorText(Error).toStdString();
}

} // namespace tonvale::testing
