#include "ui/boards/board_state.h"

#include "ui/presets/start_gains.h"
#include "ui/tuning/band_names.h"

#include <QObject>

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

TPresetGains HoldAtMostBoost(const TPresetGains& Gains, int MostBoostTenths, const QString& Board,
                             QStringList& Held) {
    TPresetGains Kept = Gains;
    for (std::size_t Band = 0; Band < Kept.size(); ++Band) {
        if (Kept[Band] <= MostBoostTenths)
            continue;
        Held << QObject::tr("%1 %2 held at %3's most boost, %4")
                    .arg(BandName(Band), BoostText(Kept[Band]), Board, BoostText(MostBoostTenths));
        Kept[Band] = MostBoostTenths;
    }
    return Kept;
}

} // namespace tonvale
