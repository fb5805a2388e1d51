#pragma once

// A recording of the sweep turned into the magnitude response of what it
// went through: deconvolved with the inverse filter, the main impulse
// response found wherever it lies and windowed, and its spectrum divided by
// the sweep's own through the same steps, so that the sweep's ripple and
// level cancel.

#include "dsp/sweep_signal.h"

#include <complex>
#include <span>
#include <vector>

namespace tonvale {

// The window around the impulse response's peak: a half-Hann rise over the
// time before it, flat for half the time after, a half-Hann fall over the
// rest.
inline constexpr double WindowBeforeSeconds = 0.1;
inline constexpr double WindowAfterSeconds = 0.8;
// Each point of a curve is the mean power over this fraction of an octave
// around it; the display's smoothing takes a twelfth of an octave.
inline constexpr double PointWidthOctaves = 1.0 / 40.0;
inline constexpr double SmoothingOctaves = 1.0 / 12.0;
inline constexpr int FinePoints = 600;
// A recording whose loudest sample stays below this does not hold the sweep.
inline constexpr double QuietestPeakDbfs = -50.0;
// Samples at or beyond the largest of 16 bits were clipped.
inline constexpr float ClipLevel = 32767.0f / 32768.0f;

enum class EAnalysisProblem { None, TooShort, TooQuiet, Clipped, NoSweep };

// TooQuiet or Clipped when the recording's level alone rules it out.
EAnalysisProblem LevelProblem(std::span<const float> Recording);

// Curves in dB: on the fit's grid, and on a fine grid for the plot with the
// smoothed one for the display.
struct TMeasuredCurve {
    std::vector<double> GridDb;
    std::vector<double> FineHz;
    std::vector<double> FineDb;
    std::vector<double> SmoothDb;
};

struct TAnalysis {
    EAnalysisProblem Problem = EAnalysisProblem::None;
    double PeakDbfs = 0.0;          // the recording's loudest sample
    double SweepStartSeconds = 0.0; // where the sweep begins in the recording
    TMeasuredCurve Curve;
};

// The fine grid's frequencies, the same for every rate.
std::vector<double> FineFrequencies();

class TSweepAnalyser {
public:
    // For recordings made at RateHz of the signal that Shape describes.
    TSweepAnalyser(const TSweepShape& Shape, double RateHz);

    TAnalysis Analyse(std::span<const float> Recording) const;

private:
    std::vector<float> Deconvolve(std::span<const float> Recording) const;
    std::vector<std::complex<float>> WindowedSpectrum(std::span<const float> Response,
                                                      std::size_t Peak) const;

    TSweepShape FShape;
    double FRate;
    std::vector<float> FInverse;
    std::size_t FBefore, FAfter, FSpectrumSize;
    std::vector<std::complex<float>> FSelf; // the sweep's own windowed spectrum
};

// Measured minus Reference, point by point, on every grid of the curve.
TMeasuredCurve RelativeCurve(const TMeasuredCurve& Measured, const TMeasuredCurve& Reference);

} // namespace tonvale
