// The fit of the three bands to another tool's curve: building the bands'
// tables at every gain (once per program), and one fit on them. Each prints
// beside its time the share of its goal it takes (of_goal, under 1 within
// it): the tables 1 ms, a fit 5 ms.

#include "dsp/band_fit.h"
#include "dsp/other_tool_curves.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace tonvale;
using Ms = std::chrono::duration<double, std::milli>;

constexpr const std::array<TFitBand, 3>& Board = BoardFitBands;
constexpr double TablesGoalMs = 1.0;
constexpr double FitGoalMs = 5.0;

// A headphone correction: shelves at both ends, peaks between the bands.
std::vector<double> Target() {
    const std::vector<TSourceFilter> Filters{{ESourceKind::LowShelf, 105.0, 6.0, 0.7},
                                             {ESourceKind::Peaking, 1350.0, 3.1, 1.73},
                                             {ESourceKind::Peaking, 3150.0, -4.4, 2.58},
                                             {ESourceKind::HighShelf, 10000.0, -3.5, 0.7}};
    return SourceResponseDb(Filters, FitFrequencies());
}

// Runs Step for every iteration and reports its mean wall time against
// GoalMs.
template <typename TStep> void Timed(benchmark::State& State, double GoalMs, TStep Step) {
    Ms Total{};
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        Step();
        Total += std::chrono::steady_clock::now() - Start;
    }
    State.counters["of_goal"] = Total.count() / double(State.iterations()) / GoalMs;
}

void BandTables(benchmark::State& State) {
    Timed(State, TablesGoalMs, [] { benchmark::DoNotOptimize(TBandFitter(Board)); });
}
BENCHMARK(BandTables)->Unit(benchmark::kMillisecond);

void FitOnBuiltTables(benchmark::State& State) {
    const std::vector<double> Db = Target();
    const TBandFitter Fitter(Board);
    Timed(State, FitGoalMs, [&] { benchmark::DoNotOptimize(Fitter.Fit(Db)); });
}
BENCHMARK(FitOnBuiltTables)->Unit(benchmark::kMillisecond);

// Both, as one import of a file: what --apply --fit adds to a start.
void FitFromScratch(benchmark::State& State) {
    const std::vector<double> Db = Target();
    Timed(State, TablesGoalMs + FitGoalMs, [&] {
        const TBandFitter Fitter(Board);
        benchmark::DoNotOptimize(Fitter.Fit(Db));
    });
}
BENCHMARK(FitFromScratch)->Unit(benchmark::kMillisecond);

} // namespace
