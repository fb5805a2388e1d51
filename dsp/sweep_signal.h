#pragma once

// The measurement's test signal: an exponential sine sweep from 20 Hz to
// 20 kHz at -12 dBFS, so that the board's boosts leave room before full
// scale, between a second of silence before and after. Its inverse filter
// turns a recording of it into the impulse response of what it went through.

#include <vector>

namespace tonvale {

inline constexpr double DefaultSweepSeconds = 10.0;
inline constexpr double MinSweepSeconds = 3.0;
inline constexpr double MaxSweepSeconds = 60.0;
// The rate the signal file is written at: the board's own.
inline constexpr double SignalSampleRate = 48000.0;

struct TSweepShape {
    double Seconds = DefaultSweepSeconds; // the sweep alone
    double StartHz = 20.0;
    double EndHz = 20000.0;
    double LevelDbfs = -12.0; // the sweep's peak
    double SilenceSeconds = 1.0;
};

// The sweep's time constant: the frequency grows by e every RateSeconds.
double SweepRateSeconds(const TSweepShape& Shape);

// The sweep alone at RateHz, faded in and out so that it starts and ends
// without a click.
std::vector<float> SweepSamples(const TSweepShape& Shape, double RateHz);
// The signal to play: silence, the sweep, silence.
std::vector<float> MeasureSignal(const TSweepShape& Shape, double RateHz);
// A tone at the sweep's level, played before the takes to check the input's
// level: it must neither clip nor stay below the quietest a sweep may be.
inline constexpr double LevelCheckHz = 1000.0;
inline constexpr double LevelCheckSeconds = 1.5;
std::vector<float> LevelCheckTone(const TSweepShape& Shape, double RateHz);
// The sweep reversed in time and falling 6 dB per octave, so that the sweep
// convolved with it is a band-limited impulse.
std::vector<float> InverseFilter(const TSweepShape& Shape, double RateHz);

} // namespace tonvale
