#pragma once

// A committed band as a person reads it, "300 Hz  +6.0 dB  Q 1.41", worked
// back from the fixed-point integers alone. The board assumes only that the
// program sends bilinear peaking filters at 48 kHz with the pre-warped
// K = tan(pi f / 48000); with b and a the coefficients over 2^24 (a1 = -A1,
// a2 = -A2):
//   1 + a2 + a1 = 4 K^2 / D,  1 + a2 - a1 = 4 / D,
//   b0 - b2 = 2 Vn K / (q D),  1 - a2 = 2 Vd K / (q D),
// where one of Vn (boost) and Vd (cut) is the gain factor and the other 1.

#include "board/decoder/board_events.h"

#include <optional>
#include <string>

namespace tonvale::board {

struct TBandReading {
    double FreqHz = 0;
    double GainDb = 0;
    double Q = 0;
    bool PassThrough = false; // 1, 0, 0, 0, 0: no frequency or Q to read
};

// nullopt when the record is no peaking filter (A1 != -B1, or the
// relations above cannot hold).
std::optional<TBandReading> ReadPeakingBand(const TBandCoeffs& Coeffs);

// "300 Hz  +6.0 dB  Q 1.41", "1 kHz  -6.0 dB  Q 1.41", "pass-through  0.0 dB",
// or "not a peaking filter".
std::string DescribeBand(const TBandCoeffs& Coeffs);

// The same for the band at Offset. A pass-through record carries no
// frequency, so the offset names the band where it is one of the program's
// three (0, 8 and 16, as its program routes them: 300 Hz, 1 kHz and 3 kHz):
// "300 Hz   0.0 dB  pass-through".
std::string DescribeBand(std::uint8_t Offset, const TBandCoeffs& Coeffs);

} // namespace tonvale::board
