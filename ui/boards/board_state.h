#pragma once

// What a board starts with when the command line names no gains: its start
// preset when it has one, else, where its starts take them, the gains and
// mute it was last sent; and the most boost that holds every band.

#include "ui/boards/board_record.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

struct TBoardStart {
    std::optional<TPresetGains> Gains; // nullopt: 0 dB
    bool Muted = false;
    QString Refusal; // the start preset was refused: nothing is to be sent
};

// RestoreLast: take the last gains and mute (--apply always does; a window
// when "Start with the last gains" is ticked for the board).
TBoardStart BoardStartState(const TBoardRecord& Board, bool RestoreLast);

// Gains with every band above MostBoostTenths held there; one sentence a
// band held ("3 kHz +9.0 dB held at Kitchen's most boost, +6.0 dB").
TPresetGains HoldAtMostBoost(const TPresetGains& Gains, int MostBoostTenths, const QString& Board,
                             QStringList& Held);

} // namespace tonvale
