#include "dsp/equalizer_coeffs.h"

namespace tonvale {

TBiquadCoeffs BandCoeffs(std::size_t Band, float GainDb) {
    TBiquadCoeffs Coeffs;
    CalcPeakingFilter(Coeffs, BandFrequencies[Band], EqualizerQ, GainDb);
    return Coeffs;
}

TBandCoeffsSet EqualizerCoeffs(const TBandGains& Gains) {
    TBandCoeffsSet Coeffs;
    for (std::size_t Band = 0; Band < BandFrequencies.size(); ++Band)
        Coeffs[Band] = BandCoeffs(Band, Gains[Band]);
    return Coeffs;
}

} // namespace tonvale
