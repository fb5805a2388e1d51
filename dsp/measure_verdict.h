#pragma once

// Whether the board plays what it was sent: the measured curve against the
// response of the coefficients that were sent, over the bands' reach, and
// each band's measured gain as the fit's exact search finds it.

#include "dsp/band_fit.h"

#include <array>
#include <span>
#include <vector>

namespace tonvale {

inline constexpr double VerdictLowHz = 50.0;
inline constexpr double VerdictHighHz = 16000.0;
inline constexpr double DefaultToleranceDb = 0.5;

struct TBandVerdict {
    double FreqHz = 0.0;
    int SentTenths = 0;
    int MeasuredTenths = 0;
    int OffTenths() const { return MeasuredTenths - SentTenths; }
};

struct TMeasureVerdict {
    std::array<TBandVerdict, 3> Bands;
    std::vector<double> PredictedDb; // on FitFrequencies()
    std::vector<double> ErrorDb;     // measured minus predicted, on the same grid
    double RmsDb = 0.0;              // over VerdictLowHz..VerdictHighHz
    double LargestDb = 0.0;          // the same range's largest absolute error
    double LargestAtHz = 0.0;
    double ToleranceDb = DefaultToleranceDb;
    // Every band within the tolerance of what was sent, and the curve too.
    bool Within = false;
};

// MeasuredGridDb on FitFrequencies(); SentTenths the gains that were sent.
TMeasureVerdict JudgeMeasurement(std::span<const double> MeasuredGridDb,
                                 const std::array<int, 3>& SentTenths, double ToleranceDb,
                                 const TBandFitter& Fitter);

} // namespace tonvale
