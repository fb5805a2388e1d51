#pragma once

// A gain as decimal digits ("-2.25", "0.15"), taken to tenths of a dB by its
// digits, so that the halfway cases are decided exactly (0.15 is halfway; the
// double nearest to it is not): halfway goes away from zero, the same for
// boost and cut. And the range a band's gain lies in, checked in this one
// place against the value as written.

#include "dsp/equalizer_numbers.h"

#include <string_view>

namespace tonvale {

// The gains a band may take, in tenths of a dB, Lowest <= 0 <= Highest.
struct TGainRange {
    int LowestTenths = -MaxGainTenths;
    int HighestTenths = MaxGainTenths;
};

enum class EDecimalGain {
    Taken,
    NotANumber, // anything but a sign, digits and at most one "."
    OutOfRange, // the value as written lies outside the range: 12.04 is beyond 12.0
};

struct TDecimalGain {
    EDecimalGain Result = EDecimalGain::NotANumber;
    int Tenths = 0;       // when Taken
    bool Rounded = false; // when Taken: it had digits behind the tenths
};

// An optional sign, then digits with at most one "." among or around them
// ("12", "-.5", "3.").
TDecimalGain TenthsOfDecimal(std::string_view Text, const TGainRange& Range = {});

} // namespace tonvale
