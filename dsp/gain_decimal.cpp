#include "dsp/gain_decimal.h"

#include <algorithm>

namespace tonvale {

namespace {

bool AllDigits(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// More whole digits than any gain has: out of range without a sum that could
// overflow.
constexpr std::size_t MaxWholeDigits = 6;

} // namespace

TDecimalGain TenthsOfDecimal(std::string_view Text, const TGainRange& Range) {
    bool Negative = false;
    if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }
    const std::size_t Dot = Text.find('.');
    std::string_view Whole = Text.substr(0, Dot);
    std::string_view Fraction =
        Dot == std::string_view::npos ? std::string_view() : Text.substr(Dot + 1);
    if ((Whole.empty() && Fraction.empty()) || !AllDigits(Whole) || !AllDigits(Fraction))
        return {EDecimalGain::NotANumber, 0, false};
    while (!Whole.empty() && Whole.front() == '0')
        Whole.remove_prefix(1);
    while (!Fraction.empty() && Fraction.back() == '0')
        Fraction.remove_suffix(1);
    if (Whole.size() > MaxWholeDigits)
        return {EDecimalGain::OutOfRange, 0, false};
    int Truncated = 0;
    for (const char Digit : Whole)
        Truncated = Truncated * 10 + (Digit - '0');
    Truncated = Truncated * TenthsPerDb + (Fraction.empty() ? 0 : Fraction.front() - '0');
    // Trailing zeros are gone: any digit behind the tenths makes the value
    // larger than Truncated, and one that starts with 5 is at least halfway.
    const bool Beyond = Fraction.size() > 1;
    const int Bound = Negative ? -Range.LowestTenths : Range.HighestTenths;
    if (Truncated > Bound || (Truncated == Bound && Beyond))
        return {EDecimalGain::OutOfRange, 0, false};
    const int Tenths = Truncated + (Beyond && Fraction[1] >= '5' ? 1 : 0);
    return {EDecimalGain::Taken, Negative ? -Tenths : Tenths, Beyond};
}

} // namespace tonvale
