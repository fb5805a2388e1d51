#pragma once

// Naming the board on a port, the one way the command line, the port
// dialog and the window's menu all do it: a device that has a name already
// is renamed and keeps its state.

#include "ui/boards/board_record.h"

#include <QString>

#include <optional>

namespace tonvale {

struct TBoardNaming {
    QString Name;
    std::optional<int> MostBoostTenths; // nullopt keeps the board's own
    std::optional<QString> StartPreset; // likewise; "" for none
    // What a new record starts with: the state the board has now.
    std::optional<TBandTenths> Gains;
    bool Muted = false;
};

struct TNamedBoard {
    TBoardRecord Board; // as saved
    QString Before;     // the name it had, empty for a board named now
};

// Records the device Found on Port as Naming says and saves the book. The
// board on success; otherwise nullopt and Problem, a sentence for the user.
std::optional<TNamedBoard> NameBoard(const TPortDevice& Found, std::uint8_t Port,
                                     const TBoardNaming& Naming, QString& Problem);

} // namespace tonvale
