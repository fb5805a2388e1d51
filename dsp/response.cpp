#include "dsp/response.h"

#include <algorithm>
#include <bit>
#include <cassert>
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
struct TSquaredMagnitude {
    double Dc, Linear, Square;
    TSquaredMagnitude(double C0, double C1, double C2, std::int64_t Sum)
        : Dc(double(Sum) * double(Sum)), Linear(4.0 * (C0 * C1 + 4.0 * C0 * C2 + C1 * C2)),
          Square(16.0 * C0 * C2) {}
    double At(double S) const { return Dc - Linear * S + Square * S * S; }
    // Whether At is positive, rounding and all, for every S from Low to High.
    bool PositiveOver(double Low, double High) const {
        double Least = std::min(At(Low), At(High));
        if (Square > 0.0 && Linear > 2.0 * Square * Low && Linear < 2.0 * Square * High)
            Least = std::min(Least, At(Linear / (2.0 * Square)));
        return Least >
               1e-12 * (std::abs(Dc) + std::abs(Linear) * High + std::abs(Square) * High * High);
    }
};

// The numerator's and the denominator's.
struct TMagnitudes {
    TSquaredMagnitude Num;
    TSquaredMagnitude Den;
    explicit TMagnitudes(const TBiquadCoeffs& C)
        : Num(C.B0, C.B1, C.B2, std::int64_t{C.B0} + C.B1 + C.B2),
          // The feedback fields hold the denominator's coefficients negated.
          Den(FixedPointOne, -double(C.A1), -double(C.A2),
              std::int64_t{FixedPointOne} - C.A1 - C.A2) {}
};

// Rounding may leave a true zero a hair below it.
double DbOfZeroOrPole(double Den) {
    return Den <= 0.0 ? std::numeric_limits<double>::infinity()
                      : -std::numeric_limits<double>::infinity();
}

// 10 log10 X for a positive normal X, in plain arithmetic with no branch, so
// that a loop over it vectorises: X = 2^K M with M in [sqrt(1/2), sqrt(2)),
// and log M = 2 atanh(F / (2 + F)) with F = M - 1 by its series, whose
// terms beyond the 21st power lie below a double's precision.
[[gnu::always_inline]] inline double TenLog10(double X) {
    constexpr std::uint64_t SqrtHalfBits = 0x3fe6a09e667f3bcdULL;
    constexpr std::uint64_t OneBits = 0x3ff0000000000000ULL;
    constexpr std::uint64_t MantissaMask = 0x000fffffffffffffULL;
    // 2^52 + K as a double's bits, so that K converts without an integer
    // conversion.
    constexpr std::uint64_t TwoTo52Bits = 0x4330000000000000ULL;
    constexpr double TwoTo52 = 4503599627370496.0;
    constexpr double Ln2Hi = 6.93147180369123816490e-01; // exact in 32 bits
    constexpr double Ln2Lo = 1.90821492927058770002e-10;

    const std::uint64_t Shifted = std::bit_cast<std::uint64_t>(X) + (OneBits - SqrtHalfBits);
    const double K = std::bit_cast<double>((Shifted >> 52) | TwoTo52Bits) - (TwoTo52 + 1023.0);
    const double M = std::bit_cast<double>((Shifted & MantissaMask) + SqrtHalfBits);
    const double F = M - 1.0;
    const double S = F / (2.0 + F);
    const double Z = S * S;
    // 1 + Z/3 + Z^2/5 + ... + Z^10/21, by Horner.
    const double Series =
        ((((((((((1.0 / 21 * Z + 1.0 / 19) * Z + 1.0 / 17) * Z + 1.0 / 15) * Z + 1.0 / 13) * Z +
              1.0 / 11) *
                 Z +
             1.0 / 9) *
                Z +
            1.0 / 7) *
               Z +
           1.0 / 5) *
              Z +
          1.0 / 3) *
             Z +
         1.0);
    const double LogM = 2.0 * S * Series;
    constexpr double TenOverLn10 = 10.0 / std::numbers::ln10;
    return (K * Ln2Hi + (K * Ln2Lo + LogM)) * TenOverLn10;
}

} // namespace

// The loops over the grid in four lanes where the processor has them, picked
// when the program loads: the same operations on each point either way, so
// the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define TONVALE_GRID_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TONVALE_GRID_LOOP
#endif

double BandResponseDb(const TBiquadCoeffs& C, double FreqHz) {
    const double Half = std::sin(std::numbers::pi * FreqHz / ProcessorSampleRate);
    const TMagnitudes M(C);
    const double Num = M.Num.At(Half * Half);
    const double Den = M.Den.At(Half * Half);
    if (Den <= 0.0 || Num <= 0.0)
        return DbOfZeroOrPole(Den);
    return 10.0 * std::log10(Num / Den);
}

THalfAngleGrid HalfAngleGrid(std::span<const double> Hz) {
    THalfAngleGrid Grid;
    Grid.SinesSquared.reserve(Hz.size());
    for (const double F : Hz) {
        const double Half = std::sin(std::numbers::pi * F / ProcessorSampleRate);
        Grid.SinesSquared.push_back(Half * Half);
    }
    if (!Hz.empty()) {
        const auto [Low, High] =
            std::minmax_element(Grid.SinesSquared.begin(), Grid.SinesSquared.end());
        Grid.Low = *Low;
        Grid.High = *High;
    }
    return Grid;
}

TONVALE_GRID_LOOP void MirroredResponsesDb(const TBiquadCoeffs& Cut, const TBiquadCoeffs& Boost,
                                           std::span<const double> BoostDb,
                                           const THalfAngleGrid& Grid, std::span<double> Db) {
    const std::vector<double>& Sines = Grid.SinesSquared;
    assert(Db.size() == Sines.size() && BoostDb.size() == Sines.size());
    const TMagnitudes C(Cut);
    const TMagnitudes B(Boost);
    const auto Positive = [&](const TSquaredMagnitude& M) {
        return M.PositiveOver(Grid.Low, Grid.High);
    };
    if (!Positive(C.Num) || !Positive(C.Den) || !Positive(B.Num) || !Positive(B.Den))
        return BandResponsesDb(Cut, Grid, Db);
    const TSquaredMagnitude CutNum = C.Num, CutDen = C.Den, BoostNum = B.Num, BoostDen = B.Den;
    const double* const S = Sines.data();
    double* const Out = Db.data();
    // The two responses' product less 1, first.
    for (std::size_t N = 0; N < Db.size(); ++N)
        Out[N] =
            (CutNum.At(S[N]) * BoostNum.At(S[N])) / (CutDen.At(S[N]) * BoostDen.At(S[N])) - 1.0;
    if (std::any_of(Db.begin(), Db.end(), [](double E) { return !(std::abs(E) <= 1e-3); }))
        return BandResponsesDb(Cut, Grid, Db);
    // log(1 + E) to its fifth power, beyond which the terms lie below a
    // double's precision for so small an E.
    constexpr double TenOverLn10 = 10.0 / std::numbers::ln10;
    const double* const Mirror = BoostDb.data();
    for (std::size_t N = 0; N < Db.size(); ++N) {
        const double E = Out[N];
        const double Log =
            E * (1.0 - E * (1.0 / 2 - E * (1.0 / 3 - E * (1.0 / 4 - E * (1.0 / 5)))));
        Out[N] = Log * TenOverLn10 - Mirror[N];
    }
}

TONVALE_GRID_LOOP void BandResponsesDb(const TBiquadCoeffs& C, const THalfAngleGrid& Grid,
                                       std::span<double> Db) {
    const std::vector<double>& Sines = Grid.SinesSquared;
    assert(Db.size() == Sines.size());
    const TMagnitudes M(C);
    // Copies, which no store through Out can change.
    const TSquaredMagnitude Num = M.Num;
    const TSquaredMagnitude Den = M.Den;
    const double* const S = Sines.data();
    double* const Out = Db.data();
    for (std::size_t N = 0; N < Db.size(); ++N)
        Out[N] = TenLog10(Num.At(S[N]) / Den.At(S[N]));
    if (Num.PositiveOver(Grid.Low, Grid.High) && Den.PositiveOver(Grid.Low, Grid.High))
        return;
    for (std::size_t N = 0; N < Db.size(); ++N)
        if (Num.At(S[N]) <= 0.0 || Den.At(S[N]) <= 0.0)
            Out[N] = DbOfZeroOrPole(Den.At(S[N]));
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
