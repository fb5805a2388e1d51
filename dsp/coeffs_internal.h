#pragma once

// The stored 32-bit steps of the peaking-filter design, for the tests that pin
// them down bit for bit. Not part of the module's interface.

namespace tonvale::detail {

enum class EPeakingForm { Boost, PassThrough, Cut };

struct TPeakingSteps {
    float Q = 0;  // clamped quality factor
    float K = 0;  // tan(pi f / 48000)
    float K2 = 0; // K * K
    float V = 0;  // gain factor; inverted in the cut form
    float D = 0;  // common denominator; 0 for the pass-through
    EPeakingForm Form = EPeakingForm::PassThrough;
};

// Clamps the arguments and computes the stored intermediates. The arguments
// must not be NaN.
TPeakingSteps CalcPeakingSteps(float Freq, float Q, float GainDB);

} // namespace tonvale::detail
