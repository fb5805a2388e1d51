#include "ui/boards/board_place.h"

namespace tonvale {

std::optional<std::uint8_t> PortOfBoard(const TBoardRecord& Board) {
    for (const std::uint8_t Port : ComPortsToSearch()) {
        const auto Found = IdentifyComPort(Port);
        if (Found && BoardIdentityOf(*Found, Port) == Board.Identity)
            return Port;
    }
    return std::nullopt;
}

const TBoardRecord* BoardOnPort(const TBoardBook& Book, std::uint8_t Port) {
    const auto Found = IdentifyComPort(Port);
    return Found ? BoardOfDevice(Book, *Found, Port) : nullptr;
}

const TBoardRecord* BoardOfDevice(const TBoardBook& Book, const TPortDevice& Found,
                                  std::uint8_t Port) {
    return Book.OfIdentity(BoardIdentityOf(Found, Port));
}

} // namespace tonvale
