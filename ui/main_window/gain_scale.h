#pragma once

// The band sliders' scale: positions are tenths of a dB with the sign
// inverted, so the top end (-120) is +12.0 dB; and the gain as the labels
// show it and as a screen reader says it.

#include <QString>

namespace tonvale {

inline constexpr double PositionsPerDb = 10.0;

// -Position / 10. Negating the integer first makes position 0 a gain of +0,
// never -0.
double GainDb(int Position);
// The same gain as the 32-bit float the filters take.
float BandGain(int Position);
// The position nearest to Db, as a screen reader sets it.
int PositionOfGain(double Db);
// Between a position and the gain in tenths of a dB that the tuning holds.
constexpr int PositionOfTenths(int Tenths) {
    return -Tenths;
}
constexpr int TenthsAt(int Position) {
    return -Position;
}
// "%.1fdB" with the user's decimal separator: "12.0dB", "-0,5dB".
QString GainLabel(float Gain);
// As a screen reader says it: "+6.0 dB", "-0.5 dB", "0.0 dB", with the
// user's decimal separator.
QString SpokenGain(int Position);

} // namespace tonvale
