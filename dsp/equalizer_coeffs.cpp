#include "dsp/equalizer_coeffs.h"

namespace tonvale {

TBandCoeffsSet EqualizerCoeffs(const TBandGains& Gains) {
    TBandCoeffsSet Coeffs;
    for (std::size_t Band = 0; Band < BandFrequencies.size(); ++Band)
        CalcPeakingFilter(Coeffs[Band], BandFrequencies[Band], EqualizerQ, Gains[Band]);
    return Coeffs;
}

} // namespace tonvale
