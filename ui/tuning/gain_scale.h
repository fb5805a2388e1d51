#pragma once

// The band sliders' scale: a position is the gain in tenths of a dB with the
// sign inverted, so the top end (-120) is +12.0 dB. The one place that turns
// the sign; everything else speaks of gains. And the gain as the labels show
// it and as a screen reader says it.

#include "dsp/equalizer_numbers.h"

#include <QString>

namespace tonvale {

// Between a position and the gain in tenths of a dB that the tuning holds.
constexpr int PositionOfTenths(int Tenths) {
    return -Tenths;
}
constexpr int TenthsAt(int Position) {
    return -Position;
}
// The sliders' ends: the top one (the minimum) is the most gain.
inline constexpr int TopPosition = PositionOfTenths(MaxGainTenths);
inline constexpr int BottomPosition = PositionOfTenths(-MaxGainTenths);

// -Position / 10. Negating the integer first makes position 0 a gain of +0,
// never -0.
double GainDb(int Position);
// The same gain as the 32-bit float the filters take.
float BandGain(int Position);
// The position nearest to Db, as a screen reader sets it.
int PositionOfGain(double Db);
// "%.1fdB" with the user's decimal separator: "12.0dB", "-0,5dB".
QString GainLabel(float Gain);
// As a screen reader says it: "+6.0 dB", "-0.5 dB", "0.0 dB", with the
// user's decimal separator.
QString SpokenGain(int Position);

} // namespace tonvale
