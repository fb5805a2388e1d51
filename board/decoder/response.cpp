#include "board/decoder/response.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace tonvale::board {

double BandMagnitudeDb(const TBandCoeffs& C, double FreqHz) {
    const double W = 2.0 * std::numbers::pi * FreqHz / SampleRateHz;
    const std::complex<double> Z1 = std::polar(1.0, -W); // z^-1 on the unit circle
    const std::complex<double> Z2 = Z1 * Z1;
    const std::complex<double> Num = double(C.B0) + double(C.B1) * Z1 + double(C.B2) * Z2;
    const std::complex<double> Den = CoeffScale - double(C.A1) * Z1 - double(C.A2) * Z2;
    const double NumAbs = std::abs(Num);
    const double DenAbs = std::abs(Den);
    if (DenAbs == 0.0)
        return std::numeric_limits<double>::infinity();
    if (NumAbs == 0.0)
        return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(NumAbs / DenAbs);
}

double CascadeMagnitudeDb(const std::map<std::uint8_t, TBandCoeffs>& Bands, double FreqHz) {
    double Db = 0.0;
    for (const auto& [Offset, Coeffs] : Bands)
        Db += BandMagnitudeDb(Coeffs, FreqHz);
    return Db;
}

bool IsStable(const TBandCoeffs& C) {
    // Denominator 1 + a1 z^-1 + a2 z^-2 with a1 = -A1/2^24, a2 = -A2/2^24 is
    // stable when |a2| < 1 and |a1| < 1 + a2; scaled by 2^24 and exact in 64 bits.
    const std::int64_t Scale = std::int64_t{1} << 24;
    const std::int64_t A1 = C.A1;
    const std::int64_t A2 = C.A2;
    return std::abs(A2) < Scale && std::abs(A1) < Scale - A2;
}

} // namespace tonvale::board
