#pragma once

#include <string>

namespace tonvale {

// All device traffic is built as strings of 8-bit characters. std::string holds
// any byte value, 0x00 included, and is handed on by value like the rest.
using ByteString = std::string;

} // namespace tonvale
