#pragma once

// The magnitude response of the fixed-point peaking filters as the processor
// runs them at 48 kHz, computed from the very integers that are sent.

#include "dsp/coeffs.h"
#include "dsp/equalizer_numbers.h"

#include <span>
#include <vector>

namespace tonvale {

// 20 log10 |H| of one record at FreqHz, H(z) = (B0 + B1 z^-1 + B2 z^-2) /
// (2^24 - A1 z^-1 - A2 z^-2). -infinity on a zero, +infinity on a pole.
double BandResponseDb(const TBiquadCoeffs& Coeffs, double FreqHz);

// sin^2(pi f / 48 kHz) at each of a set of frequencies, the one part of the
// response that depends on the frequency alone, and its range.
struct THalfAngleGrid {
    std::vector<double> SinesSquared;
    double Low = 0.0;
    double High = 0.0;
};
THalfAngleGrid HalfAngleGrid(std::span<const double> Hz);

// BandResponseDb of one record at each frequency of Grid: the same closed
// form, with a logarithm that the compiler can vectorise, within a few units
// in the last place of it.
void BandResponsesDb(const TBiquadCoeffs& Coeffs, const THalfAngleGrid& Grid, std::span<double> Db);

// The same of Cut, whose response is nearly the negative of Boost's (a cut
// and the boost of its size), given Boost's in BoostDb: their product lies
// so near 1 that its logarithm takes a short series and no division of its
// own. Where it does not, or a record has a zero or a pole on the circle,
// as BandResponsesDb.
void MirroredResponsesDb(const TBiquadCoeffs& Cut, const TBiquadCoeffs& Boost,
                         std::span<const double> BoostDb, const THalfAngleGrid& Grid,
                         std::span<double> Db);

// Count frequencies from LowHz to HighHz, evenly spaced on a log scale, and
// each of Exact that lies in that range, so that a curve passes through
// those frequencies themselves.
std::vector<double> LogFrequencies(double LowHz, double HighHz, int Count,
                                   std::span<const double> Exact = {});

// Each band's response and the cascade's at the same frequencies, in dB.
struct TResponseCurve {
    std::vector<double> Frequencies;        // Hz, ascending
    std::vector<std::vector<double>> Bands; // one per record, in their order
    std::vector<double> Cascade;            // the bands' sum
};

TResponseCurve CalcResponse(std::span<const TBiquadCoeffs> Bands, std::vector<double> Frequencies);

// The cascade's response at FreqHz in dB: the bands' sum, added in their
// order, so it equals CalcResponse's Cascade at the same frequency.
double CascadeDb(std::span<const TBiquadCoeffs> Bands, double FreqHz);

} // namespace tonvale
