#pragma once

// The magnitude response of another tool's equalizer: the cookbook biquads
// that such tools run (peaking, low and high shelf), or a graphic curve, on
// the fixed grid the fit compares at.

#include <span>
#include <vector>

namespace tonvale {

// 20 Hz x 1000^(k/200), k = 0..200: the frequencies a fit weighs equally.
inline constexpr int FitGridPoints = 201;
std::vector<double> FitFrequencies();

enum class ESourceKind { Peaking, LowShelf, HighShelf };

struct TSourceFilter {
    ESourceKind Kind = ESourceKind::Peaking;
    double FreqHz = 1000.0; // centre, or a shelf's midpoint
    double GainDb = 0.0;
    double Q = 1.0;
};

// A shelf given by its slope S (1 is the steepest without overshoot) as the
// Q of the same filter.
double ShelfSlopeToQ(double Slope, double GainDb);
// A bandwidth in octaves between the -3 dB points as Q.
double OctavesToQ(double Octaves);

// The filters in cascade at 48 kHz, in dB, at each of Hz.
std::vector<double> SourceResponseDb(std::span<const TSourceFilter> Filters,
                                     std::span<const double> Hz);

struct TCurvePoint {
    double FreqHz;
    double GainDb;
};

// Linear in dB over log frequency between the points, which must be in
// ascending frequency; flat beyond the first and the last. Empty is flat.
std::vector<double> GraphicResponseDb(std::span<const TCurvePoint> Points,
                                      std::span<const double> Hz);

} // namespace tonvale
