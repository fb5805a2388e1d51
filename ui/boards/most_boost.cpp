#include "ui/boards/most_boost.h"

#include "ui/boards/board_record.h"
#include "ui/tuning/band_names.h"

#include <QObject>

namespace tonvale {

TBandTenths HoldAtMostBoost(const TBandTenths& Gains, int MostBoostTenths, const QString& Board,
                            QStringList& Held) {
    TBandTenths Kept = Gains;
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
