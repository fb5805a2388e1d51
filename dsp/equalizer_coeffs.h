#pragma once

// The three bands' filter records for their gains: what the board is sent and
// what the response is drawn from, from the bands' frequencies and Q.

#include "dsp/coeffs.h"
#include "dsp/equalizer_numbers.h"

#include <array>

namespace tonvale {

using TBandGains = std::array<float, 3>; // dB, in band order
using TBandCoeffsSet = std::array<TBiquadCoeffs, 3>;

// CalcPeakingFilter for one band at a gain.
TBiquadCoeffs BandCoeffs(std::size_t Band, float GainDb);
// For each band, in band order.
TBandCoeffsSet EqualizerCoeffs(const TBandGains& Gains);

} // namespace tonvale
