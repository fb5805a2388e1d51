#include "dsp/sweep_signal.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace tonvale {

namespace {

// Fades short against the sweep, and spent below 21 Hz and above 19.9 kHz.
constexpr double FadeInSeconds = 0.05;
constexpr double FadeOutSeconds = 0.005;

std::size_t SweepLength(const TSweepShape& Shape, double RateHz) {
    return static_cast<std::size_t>(std::lround(Shape.Seconds * RateHz));
}

double HalfHann(double Fraction) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * Fraction);
}

// Length samples of sin(Phase(t)) at LevelDbfs, faded in and out.
template <typename TPhase>
std::vector<float> Faded(std::size_t Length, double RateHz, double LevelDbfs, TPhase Phase) {
    const double Amplitude = std::pow(10.0, LevelDbfs / 20.0);
    const double FadeIn = FadeInSeconds * RateHz;
    const double FadeOut = FadeOutSeconds * RateHz;
    std::vector<float> Samples(Length);
    for (std::size_t N = 0; N < Length; ++N) {
        double Gain = Amplitude;
        if (double(N) < FadeIn)
            Gain *= HalfHann(double(N) / FadeIn);
        const double FromEnd = double(Length - 1 - N);
        if (FromEnd < FadeOut)
            Gain *= HalfHann(FromEnd / FadeOut);
        Samples[N] = static_cast<float>(Gain * std::sin(Phase(double(N) / RateHz)));
    }
    return Samples;
}

} // namespace

double SweepRateSeconds(const TSweepShape& Shape) {
    return Shape.Seconds / std::log(Shape.EndHz / Shape.StartHz);
}

std::vector<float> SweepSamples(const TSweepShape& Shape, double RateHz) {
    const double L = SweepRateSeconds(Shape);
    return Faded(SweepLength(Shape, RateHz), RateHz, Shape.LevelDbfs, [&](double T) {
        return 2.0 * std::numbers::pi * Shape.StartHz * L * std::expm1(T / L);
    });
}

std::vector<float> LevelCheckTone(const TSweepShape& Shape, double RateHz) {
    const auto Length = static_cast<std::size_t>(std::lround(LevelCheckSeconds * RateHz));
    return Faded(Length, RateHz, Shape.LevelDbfs,
                 [](double T) { return 2.0 * std::numbers::pi * LevelCheckHz * T; });
}

std::vector<float> MeasureSignal(const TSweepShape& Shape, double RateHz) {
    const auto Silence = static_cast<std::size_t>(std::lround(Shape.SilenceSeconds * RateHz));
    const std::vector<float> Sweep = SweepSamples(Shape, RateHz);
    std::vector<float> Signal(Silence, 0.0f);
    Signal.insert(Signal.end(), Sweep.begin(), Sweep.end());
    Signal.resize(Signal.size() + Silence, 0.0f);
    return Signal;
}

std::vector<float> InverseFilter(const TSweepShape& Shape, double RateHz) {
    std::vector<float> Inverse = SweepSamples(Shape, RateHz);
    const std::size_t Length = Inverse.size();
    const double L = SweepRateSeconds(Shape);
    for (std::size_t N = 0; N < Length / 2; ++N)
        std::swap(Inverse[N], Inverse[Length - 1 - N]);
    // The sweep spends L / f seconds per hertz; the envelope gives the high
    // end back what the sweep spent on the low one.
    for (std::size_t N = 0; N < Length; ++N)
        Inverse[N] = static_cast<float>(Inverse[N] * std::exp(-double(N) / RateHz / L));
    return Inverse;
}

} // namespace tonvale
