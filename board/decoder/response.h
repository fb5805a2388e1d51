#pragma once

// Magnitude response of the committed bands, from the integers as the
// processor applies them at 48 kHz. Each band runs
//   y[n] = (B0 x[n] + B1 x[n-1] + B2 x[n-2] + A1 y[n-1] + A2 y[n-2]) / 2^24,
// so  y (2^24 - A1 z^-1 - A2 z^-2) = x (B0 + B1 z^-1 + B2 z^-2)  and
//   H(z) = (B0 + B1 z^-1 + B2 z^-2) / (2^24 - A1 z^-1 - A2 z^-2).

#include "board/decoder/board_events.h"

#include <cstdint>
#include <map>

namespace tonvale::board {

inline constexpr double SampleRateHz = 48000.0;
inline constexpr double CoeffScale = 16777216.0; // 2^24

// 20 log10 |H(e^jw)| at FreqHz; +infinity on a pole, -infinity on a zero.
double BandMagnitudeDb(const TBandCoeffs& Coeffs, double FreqHz);

// The bands in cascade: the sum of their responses in dB; 0 dB for none.
double CascadeMagnitudeDb(const std::map<std::uint8_t, TBandCoeffs>& Bands, double FreqHz);

// True when both poles lie strictly inside the unit circle.
bool IsStable(const TBandCoeffs& Coeffs);

} // namespace tonvale::board
