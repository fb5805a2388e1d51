#include "ui/tuning/band_names.h"

#include "dsp/equalizer_numbers.h"

namespace tonvale {

namespace {

constexpr double HzPerKHz = 1000.0;

// The frequency in its unit's shortest form, and whether that unit is kHz.
QString Number(std::size_t Band, bool& InKHz) {
    const double Hz = BandFrequencies.at(Band);
    InKHz = Hz >= HzPerKHz;
    return QString::number(InKHz ? Hz / HzPerKHz : Hz);
}

} // namespace

QString BandName(std::size_t Band) {
    bool InKHz = false;
    const QString Digits = Number(Band, InKHz);
    return Digits + (InKHz ? QStringLiteral(" kHz") : QStringLiteral(" Hz"));
}

QString ShortBandName(std::size_t Band) {
    bool InKHz = false;
    const QString Digits = Number(Band, InKHz);
    return InKHz ? Digits + QLatin1Char('k') : Digits;
}

} // namespace tonvale
