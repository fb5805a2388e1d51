#pragma once

// printf-style formatting into a std::string, for the board's short texts.

#include <algorithm>
#include <cstdio>
#include <string>

namespace tonvale::board {

template <typename... Args> std::string FormatText(const char* Format, Args... Values) {
    char Buffer[160];
    const int Length = std::snprintf(Buffer, sizeof Buffer, Format, Values...);
    if (Length < 0)
        return {};
    return std::string(Buffer, std::min(static_cast<std::size_t>(Length), sizeof Buffer - 1));
}

} // namespace tonvale::board
