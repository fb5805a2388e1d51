// What the program computes and builds per band change, without the line:
// one coefficient record, a full three-band update handed to a link with no
// port open (so the figures leave out the serial write itself), and the
// cascade's peak that the response window shows.

#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/coeffs.h"
#include "dsp/equalizer_coeffs.h"
#include "dsp/response_peak.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

using namespace tonvale;

constexpr std::int64_t BytesPerUpdate = 3 * (2 + 24 + 2 + 2 + 8 + 2);

// The slider gains, -12.0 to +12.0 dB in 0.1 dB steps.
std::vector<float> SliderGains() {
    std::vector<float> Gains;
    for (int Tenths = -MaxGainTenths; Tenths <= MaxGainTenths; ++Tenths)
        Gains.push_back(GainOfTenths(Tenths));
    return Gains;
}

void CalcPeakingFilterPerRecord(benchmark::State& State) {
    const std::vector<float> Gains = SliderGains();
    std::size_t Next = 0;
    TBiquadCoeffs Coeffs;
    for (auto _ : State) {
        CalcPeakingFilter(Coeffs, BandFrequencies[Next % 3], EqualizerQ,
                          Gains[Next % Gains.size()]);
        benchmark::DoNotOptimize(Coeffs);
        ++Next;
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(CalcPeakingFilterPerRecord);

void ThreeBandUpdate(benchmark::State& State) {
    const std::vector<float> Gains = SliderGains();
    TFPGACOMBase Link; // never opened: the frames are built and dropped
    TFPGADAP Dap(Link);
    Dap.SetAddress(DapAddress);
    TEqualizerSession Session(Link, Dap);
    std::size_t Next = 0;
    for (auto _ : State) {
        Session.UpdateFilters({Gains[Next % Gains.size()], Gains[(Next + 1) % Gains.size()],
                               Gains[(Next + 2) % Gains.size()]});
        ++Next;
    }
    State.SetItemsProcessed(State.iterations());
    State.SetBytesProcessed(State.iterations() * BytesPerUpdate);
}
BENCHMARK(ThreeBandUpdate);

// The three records of a setting and their cascade's peak from 20 Hz to
// 20 kHz, as the response window finds it once for each new setting.
void CascadePeakOfThreeBands(benchmark::State& State) {
    const std::vector<float> Gains = SliderGains();
    std::size_t Next = 0;
    for (auto _ : State) {
        const TBandCoeffsSet Bands =
            EqualizerCoeffs({Gains[Next % Gains.size()], Gains[(Next + 7) % Gains.size()],
                             Gains[(Next + 13) % Gains.size()]});
        benchmark::DoNotOptimize(CascadePeak(Bands, 20.0, 20000.0));
        ++Next;
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(CascadePeakOfThreeBands);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The link's port object keeps a Qt timer, which wants an application.
    QCoreApplication App(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
