#pragma once

// Time since a point, in whole milliseconds, for tests of the stall bound.

#include <chrono>

namespace tonvale::testing {

inline std::chrono::milliseconds Since(std::chrono::steady_clock::time_point Start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 Start);
}

} // namespace tonvale::testing
