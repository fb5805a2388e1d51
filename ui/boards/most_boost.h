#pragma once

// A board's most boost, for speakers that more would damage: every band
// above it is held there, and each such band is said once.

#include "ui/tuning/tuning_model.h"

#include <QString>
#include <QStringList>

namespace tonvale {

// Gains with every band above MostBoostTenths held there; one sentence a
// band held ("3 kHz +9.0 dB held at Kitchen's most boost, +6.0 dB").
TBandTenths HoldAtMostBoost(const TBandTenths& Gains, int MostBoostTenths, const QString& Board,
                            QStringList& Held);

} // namespace tonvale
