#pragma once

// What lies between the board and a recorder, for the measurement's tests:
// the board's output read, a delay before it, white noise, a recorder at
// 44.1 kHz, a recording level and the sample format it is saved in.

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <string>
#include <vector>

namespace tonvale::testing {

struct TSound {
    std::vector<float> Samples; // mono
    int RateHz = 0;
};

inline TSound ReadMono(const std::string& Path) {
    SF_INFO Info{};
    SNDFILE* File = sf_open(Path.c_str(), SFM_READ, &Info);
    TSound Sound;
    if (File == nullptr || Info.channels != 1) {
        if (File != nullptr)
            sf_close(File);
        return Sound;
    }
    Sound.RateHz = Info.samplerate;
    Sound.Samples.resize(std::size_t(Info.frames));
    sf_readf_float(File, Sound.Samples.data(), Info.frames);
    sf_close(File);
    return Sound;
}

// Format: SF_FORMAT_PCM_16, SF_FORMAT_FLOAT, ... in a WAV file. True once written.
inline bool WriteMono(const std::string& Path, const TSound& Sound, int Format) {
    SF_INFO Info{};
    Info.samplerate = Sound.RateHz;
    Info.channels = 1;
    Info.format = SF_FORMAT_WAV | Format;
    SNDFILE* File = sf_open(Path.c_str(), SFM_WRITE, &Info);
    if (File == nullptr)
        return false;
    sf_command(File, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto Count = sf_count_t(Sound.Samples.size());
    const bool Written = sf_writef_float(File, Sound.Samples.data(), Count) == Count;
    return sf_close(File) == 0 && Written;
}

inline double BesselI0(double X) {
    double Sum = 1.0, Term = 1.0;
    for (int K = 1; K < 40; ++K) {
        Term *= (X / (2.0 * K)) * (X / (2.0 * K));
        Sum += Term;
    }
    return Sum;
}

// 48 kHz to 44.1 kHz (147 / 160) through a Kaiser-windowed sinc that passes
// everything to 20 kHz and stops before 22.05 kHz.
inline TSound To44100(const TSound& In) {
    constexpr int Up = 147, Down = 160, Half = 64;
    constexpr double CutoffHz = 20800.0, Beta = 10.0;
    const double Cut = 2.0 * CutoffHz / In.RateHz;
    std::vector<std::vector<double>> Phases(Up, std::vector<double>(2 * Half));
    for (int P = 0; P < Up; ++P)
        for (int K = -Half + 1; K <= Half; ++K) {
            const double T = K - double(P) / Up;
            const double Sinc =
                T == 0.0 ? 1.0
                         : std::sin(std::numbers::pi * Cut * T) / (std::numbers::pi * Cut * T);
            const double Edge = T / Half;
            const double Window =
                std::abs(Edge) >= 1.0
                    ? 0.0
                    : BesselI0(Beta * std::sqrt(1.0 - Edge * Edge)) / BesselI0(Beta);
            Phases[std::size_t(P)][std::size_t(K + Half - 1)] = Cut * Sinc * Window;
        }
    TSound Out;
    Out.RateHz = 44100;
    const std::size_t Count = In.Samples.size() * Up / Down;
    Out.Samples.resize(Count);
    for (std::size_t N = 0; N < Count; ++N) {
        const std::size_t Base = N * Down / Up;
        const auto& Taps = Phases[(N * Down) % Up];
        double Sum = 0.0;
        for (int K = -Half + 1; K <= Half; ++K) {
            const long long At = (long long)Base + K;
            if (At >= 0 && At < (long long)In.Samples.size())
                Sum += In.Samples[std::size_t(At)] * Taps[std::size_t(K + Half - 1)];
        }
        Out.Samples[N] = float(Sum);
    }
    return Out;
}

// Seconds of silence before, the level changed by GainDb, and white noise of
// NoiseDbfs RMS (none at -infinity) over all of it.
inline TSound Recorded(TSound Sound, double DelaySeconds, double GainDb, double NoiseDbfs,
                       unsigned Seed) {
    const double Gain = std::pow(10.0, GainDb / 20.0);
    for (float& Sample : Sound.Samples)
        Sample = float(Sample * Gain);
    Sound.Samples.insert(Sound.Samples.begin(),
                         std::size_t(std::lround(DelaySeconds * Sound.RateHz)), 0.0f);
    if (std::isfinite(NoiseDbfs)) {
        std::mt19937 Random(Seed);
        std::normal_distribution<double> Noise(0.0, std::pow(10.0, NoiseDbfs / 20.0));
        for (float& Sample : Sound.Samples)
            Sample = float(Sample + Noise(Random));
    }
    return Sound;
}

} // namespace tonvale::testing
