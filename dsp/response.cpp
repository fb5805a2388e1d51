#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace tonvale {

namespace {

// |c0 + c1 z^-1 + c2 z^-2|^2 on the unit circle, in the form that keeps its
// precision at low frequencies, where the terms nearly cancel:
// (c0 + c1 + c2)^2 - 4 (c0 c1 + 4 c0 c2 + c1 c2) s + 16 c0 c2 s^2,
// with s = sin^2(w / 2). The first sum is exact in integers.
double SquaredMagnitude(double C0, double C1, double C2, std::int64_t Sum, double S) {
    const double DcSum = static_cast<double>(Sum);
    return DcSum * DcSum - 4.0 * (C0 * C1 + 4.0 * C0 * C2 + C1 * C2) * S + 16.0 * C0 * C2 * S * S;
}

} // namespace

double BandResponseDb(const TBiquadCoeffs& C, double FreqHz) {
    const double Half = std::sin(std::numbers::pi * FreqHz / ProcessorSampleRate);
    const double S = Half * Half;
    // The feedback fields hold the denominator's coefficients negated.
    const std::int64_t NumSum = std::int64_t{C.B0} + C.B1 + C.B2;
    const std::int64_t DenSum = std::int64_t{FixedPointOne} - C.A1 - C.A2;
    const double Num = SquaredMagnitude(C.B0, C.B1, C.B2, NumSum, S);
    const double Den = SquaredMagnitude(FixedPointOne, -double(C.A1), -double(C.A2), DenSum, S);
    // Rounding may leave a true zero a hair below it.
    if (Den <= 0.0)
        return std::numeric_limits<double>::infinity();
    if (Num <= 0.0)
        return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(Num / Den);
}

std::vector<double> LogFrequencies(double LowHz, double HighHz, int Count,
                                   std::span<const double> Exact) {
    std::vector<double> Hz;
    Hz.reserve(std::size_t(std::max(Count, 0)) + Exact.size());
    const double Ratio = HighHz / LowHz;
    for (int I = 0; I < Count; ++I)
        Hz.push_back(Count == 1 ? LowHz : LowHz * std::pow(Ratio, double(I) / (Count - 1)));
    // An exact frequency takes the place of a point that is the same but for
    // rounding, and joins the others otherwise.
    for (const double F : Exact) {
        if (F < LowHz || F > HighHz)
            continue;
        const auto Same = std::find_if(Hz.begin(), Hz.end(),
                                       [F](double H) { return std::abs(H / F - 1.0) < 1e-9; });
        if (Same != Hz.end())
            *Same = F;
        else
            Hz.push_back(F);
    }
    std::sort(Hz.begin(), Hz.end());
    return Hz;
}

TResponseCurve CalcResponse(std::span<const TBiquadCoeffs> Bands, std::vector<double> Frequencies) {
    TResponseCurve Curve;
    Curve.Frequencies = std::move(Frequencies);
    Curve.Cascade.assign(Curve.Frequencies.size(), 0.0);
    for (const TBiquadCoeffs& Coeffs : Bands) {
        std::vector<double>& Band = Curve.Bands.emplace_back();
        Band.reserve(Curve.Frequencies.size());
        for (std::size_t I = 0; I < Curve.Frequencies.size(); ++I) {
            Band.push_back(BandResponseDb(Coeffs, Curve.Frequencies[I]));
            Curve.Cascade[I] += Band.back();
        }
    }
    return Curve;
}

double CascadeDb(std::span<const TBiquadCoeffs> Bands, double FreqHz) {
    double Sum = 0.0;
    for (const TBiquadCoeffs& Coeffs : Bands)
        Sum += BandResponseDb(Coeffs, FreqHz);
    return Sum;
}

} // namespace tonvale
