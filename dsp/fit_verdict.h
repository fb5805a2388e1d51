#pragma once

// How closely the three bands follow a curve, judged on the fit's grid so
// that a sentence can say it: close almost everywhere, or the stretches of
// frequency where the bands cannot follow.

#include <cstddef>
#include <span>
#include <vector>

namespace tonvale {

// A difference within this is close.
inline constexpr double CloseDb = 1.0;
// The share of grid points that may lie beyond it in a close fit.
inline constexpr double CloseShare = 0.05;

// Stretches of the grid beyond CloseDb with at most this many points between
// them are one (7 points are about a third of an octave), and a stretch of
// fewer points than the least, not at an end of the grid, is not named.
inline constexpr std::size_t JoinedGapPoints = 7;
inline constexpr std::size_t LeastStretchPoints = 3;

struct TFitStretch {
    double LowHz;  // the first grid point of the stretch
    double HighHz; // the last
};

struct TFitVerdict {
    bool Close = true;
    // Rough only: below BelowHz and above AboveHz (0 for none), and the
    // stretches in between, where the difference exceeds CloseDb.
    double BelowHz = 0.0;
    double AboveHz = 0.0;
    std::vector<TFitStretch> Between;
};

// Target and cascade on FitFrequencies(), the target with the level the
// fit left out already added.
TFitVerdict JudgeFit(std::span<const double> TargetDb, std::span<const double> CascadeDb);

} // namespace tonvale
