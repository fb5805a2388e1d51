// Reading a file of filter lines: the strict loader and the fit's reader on
// files of channel blocks from 4 KiB to the 64 KiB a file may hold, so that
// a time that grows faster than the file shows.

#include "ui/presets/fit_source.h"
#include "ui/presets/preset_file.h"

#include <benchmark/benchmark.h>

namespace tonvale {
namespace {

// One filter, then channel blocks up to Size bytes, each channel new.
QByteArray ChannelBlocks(qsizetype Size) {
    QByteArray Bytes = "Channel: L\nFilter 1: ON PK Fc 300 Hz Gain 2 dB Q 2\n";
    for (int N = 0; Bytes.size() < Size - 64; ++N)
        Bytes += "Channel: C" + QByteArray::number(N) + "\nFilter 1: ON PK Fc 1 kHz Gain 1dB Q 1\n";
    return Bytes;
}

void FitReader(benchmark::State& State) {
    const QByteArray Bytes = ChannelBlocks(State.range(0));
    for (auto _ : State)
        benchmark::DoNotOptimize(ParseFitSource(Bytes));
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}
BENCHMARK(FitReader)->RangeMultiplier(2)->Range(4 << 10, 64 << 10)->Unit(benchmark::kMillisecond);

void PresetLoader(benchmark::State& State) {
    QByteArray Bytes = "# Tonvale preset\n";
    while (Bytes.size() < State.range(0) - 64)
        Bytes += "Filter: ON PK Fc 300 Hz Gain 0 dB Q 1.41 # flat\n";
    for (auto _ : State)
        benchmark::DoNotOptimize(ParsePreset(Bytes));
    State.SetBytesProcessed(State.iterations() * Bytes.size());
}
BENCHMARK(PresetLoader)
    ->RangeMultiplier(2)
    ->Range(4 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tonvale

BENCHMARK_MAIN();
