#include "ui/presets/board_start.h"

#include "ui/presets/start_gains.h"

namespace tonvale {

TBoardStart BoardStartState(const TBoardRecord& Board, bool RestoreLast) {
    TBoardStart Start;
    if (!Board.StartPreset.isEmpty()) {
        const TStartGains Named = ReadStartGains(Board.StartPreset, {});
        Start.Gains = Named.Gains;
        Start.Refusal = Named.Refusal;
        return Start;
    }
    if (RestoreLast) {
        Start.Gains = Board.Gains;
        Start.Muted = Board.Muted;
    }
    return Start;
}

} // namespace tonvale
