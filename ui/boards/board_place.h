#pragma once

// Where a named board is now, and which board a port leads to: found by the
// adapter's identity wherever it is plugged in, or, for a device known by
// its port alone, on that port.

#include "ui/boards/board_book.h"

#include <cstdint>
#include <optional>

namespace tonvale {

// The port Board is on now; nullopt when it is not plugged in.
std::optional<std::uint8_t> PortOfBoard(const TBoardRecord& Board);

// The board that the device on Port is, if the book knows it: a pointer
// into Book, which must outlive it.
const TBoardRecord* BoardOnPort(const TBoardBook& Book, std::uint8_t Port);
const TBoardRecord* BoardOnPort(const TBoardBook&& Book, std::uint8_t Port) = delete;
// The same for a device already found (the window's, held open).
const TBoardRecord* BoardOfDevice(const TBoardBook& Book, const TPortDevice& Found,
                                  std::uint8_t Port);
const TBoardRecord* BoardOfDevice(const TBoardBook&& Book, const TPortDevice& Found,
                                  std::uint8_t Port) = delete;

} // namespace tonvale
