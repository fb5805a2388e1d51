/*
 * Inverts the peaking filter formulas: sums and differences of the coefficients isolate terms in
 * which the common divisor D cancels, giving frequency, gain and Q in turn. The DescribeBand
 * overloads turn that reading, or its absence, into text.
 */
#include "board/decoder/band_reading.h"

#include "board/decoder/format_text.h"
#include "board/decoder/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tonvale::board {

namespace {

// b0 + b2 and 1 + a2 are both 2 (1 + K^2) / D; the rounding of two
// coefficients to 24 fractional bits leaves them this far apart at most.
constexpr double SumTolerance = 4.0 / CoeffScale;

struct TProgramBand {
    std::uint8_t Offset;
    const char* Name;
};
constexpr std::array<TProgramBand, 3> ProgramBands{{{0, "300 Hz"}, {8, "1 kHz"}, {16, "3 kHz"}}};

} // namespace

std::optional<TBandReading> ReadPeakingBand(const TBandCoeffs& C) {
    // Widened to 64 bits because negating the lowest 32-bit value would overflow.
    if (std::int64_t{C.A1} != -std::int64_t{C.B1})
        return std::nullopt;
    // Must come before the general formulas, which would accept this record and read K = 1, a
    // quarter of the sample rate, with Q 0.5.
    if (C.B0 == std::int32_t{1} << 24 && C.B1 == 0 && C.B2 == 0 && C.A2 == 0)
        return TBandReading{0, 0, 0, true};
    const double B0 = C.B0 / CoeffScale;
    const double B2 = C.B2 / CoeffScale;
    const double A1 = -C.A1 / CoeffScale;
    const double A2 = -C.A2 / CoeffScale;

    const double KSquaredTerm = 1 + A2 + A1; // 4 K^2 / D
    const double OneTerm = 1 + A2 - A1;      // 4 / D
    const double NumDiff = B0 - B2;          // 2 Vn K / (q D)
    const double DenDiff = 1 - A2;           // 2 Vd K / (q D)
    // Keeps the division, root and logarithm below within their domains.
    if (KSquaredTerm <= 0 || OneTerm <= 0 || NumDiff <= 0 || DenDiff <= 0)
        return std::nullopt;
    if (std::abs((B0 + B2) - (1 + A2)) > SumTolerance)
        return std::nullopt;

    // (4 K^2 / D) / (4 / D) leaves K^2. Likewise NumDiff / DenDiff leaves Vn / Vd, the gain.
    const double K = std::sqrt(KSquaredTerm / OneTerm);
    TBandReading Reading;
    Reading.FreqHz = std::atan(K) * SampleRateHz / std::numbers::pi;
    Reading.GainDb = 20.0 * std::log10(NumDiff / DenDiff);
    // The factor that is 1 belongs to the smaller difference.
    Reading.Q = K * OneTerm / (2.0 * std::min(NumDiff, DenDiff));
    return Reading;
}

std::string DescribeBand(const TBandCoeffs& Coeffs) {
    const auto Reading = ReadPeakingBand(Coeffs);
    if (!Reading)
        return "not a peaking filter";
    if (Reading->PassThrough)
        return "pass-through  0.0 dB";
    // The limit is where "%.0f" would start to print "1000 Hz"; 999.7 becomes "1 kHz" instead.
    const std::string Freq = Reading->FreqHz < 999.5
                                 ? FormatText("%.0f Hz", Reading->FreqHz)
                                 : FormatText("%.3g kHz", Reading->FreqHz / 1000.0);
    return Freq + FormatText("  %+.1f dB  Q %.2f", Reading->GainDb, Reading->Q);
}

std::string DescribeBand(std::uint8_t Offset, const TBandCoeffs& Coeffs) {
    const auto Reading = ReadPeakingBand(Coeffs);
    if (!Reading || !Reading->PassThrough)
        return DescribeBand(Coeffs);
    const auto Named = std::find_if(ProgramBands.begin(), ProgramBands.end(),
                                    [Offset](const TProgramBand& B) { return B.Offset == Offset; });
    if (Named == ProgramBands.end())
        return DescribeBand(Coeffs);
    return std::string(Named->Name) + "   0.0 dB  pass-through";
}

} // namespace tonvale::board
