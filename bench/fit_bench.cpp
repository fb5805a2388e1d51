// The fit of the three bands to another tool's curve: building the bands'
// tables at every gain (once per program), and one fit on them.

#include "dsp/band_fit.h"
#include "dsp/source_curve.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace tonvale;

constexpr const std::array<TFitBand, 3>& Board = BoardFitBands;

// A headphone correction: shelves at both ends, peaks between the bands.
std::vector<double> Target() {
    const std::vector<TSourceFilter> Filters{{TSourceKind::LowShelf, 105.0, 6.0, 0.7},
                                             {TSourceKind::Peaking, 1350.0, 3.1, 1.73},
                                             {TSourceKind::Peaking, 3150.0, -4.4, 2.58},
                                             {TSourceKind::HighShelf, 10000.0, -3.5, 0.7}};
    return SourceResponseDb(Filters, FitFrequencies());
}

void BandTables(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(TBandFitter(Board));
}
BENCHMARK(BandTables)->Unit(benchmark::kMillisecond);

void FitFromScratch(benchmark::State& State) {
    const std::vector<double> Db = Target();
    for (auto _ : State) {
        const TBandFitter Fitter(Board);
        benchmark::DoNotOptimize(Fitter.Fit(Db));
    }
}
BENCHMARK(FitFromScratch)->Unit(benchmark::kMillisecond);

void FitOnBuiltTables(benchmark::State& State) {
    const std::vector<double> Db = Target();
    const TBandFitter Fitter(Board);
    for (auto _ : State)
        benchmark::DoNotOptimize(Fitter.Fit(Db));
}
BENCHMARK(FitOnBuiltTables)->Unit(benchmark::kMillisecond);

} // namespace
