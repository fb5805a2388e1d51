#pragma once

// Fixed-point coefficients of a second-order peaking filter at 48 kHz.

#include <cstdint>
#include <stdexcept>

namespace tonvale {

// Five coefficients with 24 fractional bits (1.0 is 0x01000000). A1 and A2
// hold the feedback coefficients negated, so the filter is
// y[n] = (B0 x[n] + B1 x[n-1] + B2 x[n-2] + A1 y[n-1] + A2 y[n-2]) / 2^24.
struct TBiquadCoeffs {
    std::int32_t B0 = 0;
    std::int32_t B1 = 0;
    std::int32_t B2 = 0;
    std::int32_t A1 = 0;
    std::int32_t A2 = 0;
    friend bool operator==(const TBiquadCoeffs&, const TBiquadCoeffs&) = default;
};

// Raised for a NaN argument, before the record is touched.
class EInvalidOp : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Freq in Hz (clamped to 0..21600), Q (0.01..10), GainDB in dB (-12..+12).
void CalcPeakingFilter(TBiquadCoeffs& Coeffs, float Freq, float Q, float GainDB);

} // namespace tonvale
