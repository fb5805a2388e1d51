#include "dsp/response_peak.h"

#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tonvale {

namespace {

// About 0.7 % apart over three decades. A peak of these filters spans a good
// part of an octave, so the grid's best point lies next to the true maximum.
constexpr int GridPoints = 1000;
// Each step keeps 0.618 of the bracket: 40 of them take two grid steps to
// well under a millionth of their width.
constexpr int RefineSteps = 40;

// The largest value between the log frequencies Low and High, where the
// curve has one maximum (or rises or falls throughout): golden-section search.
TResponsePeak Refine(std::span<const TBiquadCoeffs> Bands, double Low, double High) {
    const double Keep = (std::sqrt(5.0) - 1.0) / 2.0;
    const auto DbAt = [&](double LogHz) { return CascadeDb(Bands, std::exp(LogHz)); };
    double Left = High - Keep * (High - Low);
    double Right = Low + Keep * (High - Low);
    double LeftDb = DbAt(Left);
    double RightDb = DbAt(Right);
    for (int Step = 0; Step < RefineSteps; ++Step) {
        if (LeftDb >= RightDb) {
            High = Right;
            Right = Left;
            RightDb = LeftDb;
            Left = High - Keep * (High - Low);
            LeftDb = DbAt(Left);
        } else {
            Low = Left;
            Left = Right;
            LeftDb = RightDb;
            Right = Low + Keep * (High - Low);
            RightDb = DbAt(Right);
        }
    }
    return LeftDb >= RightDb ? TResponsePeak{std::exp(Left), LeftDb}
                             : TResponsePeak{std::exp(Right), RightDb};
}

// A cascade of three peaking filters has a maximum near each band at most,
// and one at either end; the highest six samples that are maxima hold
// them, whatever rounding adds on a flat stretch.
constexpr std::size_t MostMaxima = 6;

} // namespace

TResponsePeak CascadePeak(std::span<const TBiquadCoeffs> Bands, double LowHz, double HighHz) {
    const double LogLow = std::log(LowHz);
    const double LogStep = (std::log(HighHz) - LogLow) / (GridPoints - 1);
    TResponseCurve Grid;
    for (int I = 0; I < GridPoints; ++I) {
        // The grid's ends are the range's own, not their rounding through exp.
        const double Hz = I == 0                ? LowHz
                          : I == GridPoints - 1 ? HighHz
                                                : std::exp(LogLow + I * LogStep);
        Grid.Frequencies.push_back(Hz);
        Grid.Cascade.push_back(CascadeDb(Bands, Hz));
    }
    return CurvePeak(Bands, Grid);
}

TResponsePeak CurvePeak(std::span<const TBiquadCoeffs> Bands, const TResponseCurve& Curve) {
    const std::vector<double>& Hz = Curve.Frequencies;
    const std::vector<double>& Db = Curve.Cascade;
    if (Db.empty())
        return {};
    // Where the curve rises to a point and does not rise after it: on a
    // flat stretch, its first point. Two peaks a hair apart may change
    // places between the samples and the truth, so each is refined.
    std::vector<std::size_t> Maxima;
    for (std::size_t I = 0; I < Db.size(); ++I)
        if ((I == 0 || Db[I] > Db[I - 1]) && (I + 1 == Db.size() || Db[I] >= Db[I + 1]))
            Maxima.push_back(I);
    const auto Higher = [&](std::size_t A, std::size_t B) { return Db[A] > Db[B]; };
    const std::size_t Kept = std::min(Maxima.size(), MostMaxima);
    std::partial_sort(Maxima.begin(), Maxima.begin() + std::ptrdiff_t(Kept), Maxima.end(), Higher);
    Maxima.resize(Kept);
    // Between its neighbours a smooth curve rises above a sample by less
    // than its differences there (at a maximum, by about an eighth of the
    // second); one that stays below the highest sample by more cannot win.
    const auto Reach = [&](std::size_t I) {
        const double Before = I > 0 ? Db[I - 1] : Db[I];
        const double After = I + 1 < Db.size() ? Db[I + 1] : Db[I];
        return Db[I] + std::abs(Before - 2 * Db[I] + After) + std::abs(After - Before);
    };
    const double Highest = Db[Maxima.front()];
    std::erase_if(Maxima, [&](std::size_t I) { return Reach(I) < Highest; });
    std::sort(Maxima.begin(), Maxima.end());

    TResponsePeak Peak{Hz[Maxima.front()], Db[Maxima.front()]};
    for (const std::size_t I : Maxima) {
        const std::size_t Before = I > 0 ? I - 1 : 0;
        const std::size_t After = I + 1 < Db.size() ? I + 1 : I;
        if (Db[I] > Peak.Db)
            Peak = {Hz[I], Db[I]};
        const TResponsePeak Refined = Refine(Bands, std::log(Hz[Before]), std::log(Hz[After]));
        if (Refined.Db > Peak.Db)
            Peak = Refined;
    }
    return Peak;
}

} // namespace tonvale
