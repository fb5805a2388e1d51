#pragma once

// What a named board starts with when the command line names no gains: its
// start preset when it has one, else, where its starts take them, the gains
// and mute it was last sent.

#include "ui/boards/board_record.h"
#include "ui/presets/preset_file.h"

#include <QString>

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

} // namespace tonvale
