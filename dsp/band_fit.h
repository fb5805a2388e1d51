#pragma once

// The gains of the board's three bands that come closest to a target
// response: the RMS difference in dB over the fit's grid, minimised exactly
// over every gain the sliders can take (-12.0 to +12.0 dB in 0.1 dB steps),
// with each band's response computed from the integers that would be sent.

#include "dsp/equalizer_numbers.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace tonvale {

struct TFitBand {
    float Freq; // Hz
    float Q;
};

inline constexpr int FitSteps = 2 * MaxGainTenths + 1;

// The board's own bands.
inline constexpr std::array<TFitBand, 3> BoardFitBands{{{BandFrequencies[0], EqualizerQ},
                                                        {BandFrequencies[1], EqualizerQ},
                                                        {BandFrequencies[2], EqualizerQ}}};

// How far the fitted cascade lies from the target over a range of the grid.
struct TFitError {
    double RmsDb = 0.0;
    double MaxDb = 0.0; // the largest absolute difference
};

// What the fit minimises: the RMS of (bands - target) over the grid, or,
// for a curve that holds its own level (a graphic curve with the preamp
// inside it), of (bands - target - m) with m the mean of (bands - target):
// the level is left out as the board has no preamp to play it.
enum class EFitObjective { WithLevel, WithoutLevel };

struct TFitResult {
    std::array<int, 3> Tenths{};   // gains in tenths of a dB, band by band
    std::vector<double> CascadeDb; // the fitted bands on the grid
    double LevelDb = 0.0;          // m: the mean of (bands - target); 0 with the level
    TFitError Mid;                 // 100 Hz to 10 kHz, against target + m
    TFitError Full;                // 20 Hz to 20 kHz, what the fit minimises
};

// The bands' responses at every gain, and what their cross products come
// from, which do not depend on the target: built once, then any number of
// fits.
class TBandFitter {
public:
    explicit TBandFitter(const std::array<TFitBand, 3>& Bands);

    // TargetDb on FitFrequencies(), one value per grid point. Nothing when
    // a value is not finite: no gains are closest to such a curve. No band
    // goes above MostBoostTenths (for speakers that more would damage): the
    // optimum over the gains that remain, exactly.
    std::optional<TFitResult> Fit(std::span<const double> TargetDb,
                                  EFitObjective Objective = EFitObjective::WithLevel,
                                  int MostBoostTenths = MaxGainTenths) const;
    // The bands' cascade on the grid at gains in tenths of a dB.
    std::vector<double> CascadeOf(const std::array<int, 3>& Tenths) const;

private:
    using TTable = std::vector<double>; // [gain step][grid point]
    using TCross = std::vector<double>; // [step of one band][step of another]

    // Per band and step: its energy less twice its product with the target.
    using TOwn = std::array<std::vector<double>, 3>;
    // What one fit searches with: each band's own terms and, without the
    // level, the crosses of bands 1 and 2 with the means taken out.
    struct TSearch {
        TOwn Own;
        bool Centre = false;
        std::size_t Allowed = 0; // the steps from -12.0 dB up to the most boost
        TCross Cross12;
        std::vector<double> Least12;
        double Centring(const TBandFitter& Of, std::size_t A, std::size_t B, std::size_t Step,
                        std::size_t Other) const;
    };

    const double* Response(std::size_t Band, int Step) const;
    // Twice the dot products of band A's row at Step with every row of band
    // B, into Row; and with one of them.
    void CrossRow(std::size_t A, std::size_t B, std::size_t Step, double* Row) const;
    double CrossAt(std::size_t A, std::size_t B, std::size_t Step, std::size_t Other) const;
    // The same as a search takes them.
    void SearchRow(const TSearch& Search, std::size_t A, std::size_t B, std::size_t Step,
                   double* Row) const;
    double SearchAt(const TSearch& Search, std::size_t A, std::size_t B, std::size_t Step,
                    std::size_t Other) const;
    double Expanded(const TSearch& Search, std::size_t I, std::size_t J, std::size_t K) const;
    double LocalLeast(const TSearch& Search) const;
    double SquaredError(std::span<const double> TargetDb, const std::array<int, 3>& Steps,
                        double Offset) const;

    std::array<TTable, 3> FResponses;
    std::array<std::vector<double>, 3> FEnergy; // per step: the response squared, summed
    std::array<std::vector<double>, 3> FMean;   // per step: the response's mean
    // Each band's rows in a basis that all three share, [coordinate][step]:
    // the crosses of band 0 with the others come from them a row at a time,
    // and those of bands 1 and 2, which every pair of the first two needs
    // whole, are kept.
    std::array<std::vector<double>, 3> FCoordinates;
    std::size_t FBasisSize = 0;
    TCross FCross12;
    std::vector<double> FLeast12; // per step of band 1, its least cross with band 2
    double FCrossError = 0.0;     // how far one expansion's three crosses may be off, at most
    std::vector<double> FFrequencies;
};

// The errors of a cascade against a target, both on FitFrequencies().
TFitError FitErrorBetween(std::span<const double> TargetDb, std::span<const double> CascadeDb,
                          double LowHz, double HighHz);

} // namespace tonvale
