#pragma once

// The cascade's largest value over a range of frequencies: the headroom that
// a setting leaves, from the very integers that are sent.

#include "dsp/coeffs.h"
#include "dsp/response.h"

#include <span>

namespace tonvale {

struct TResponsePeak {
    double Hz = 0.0;
    double Db = 0.0;
};

// The maximum of CascadeDb(Bands, f) for f from LowHz to HighHz: a dense
// logarithmic grid finds the neighbourhoods of its maxima, and a search
// between the grid points on either side of each of the highest refines
// them, so the figure is within a thousandth of a dB of the true maximum and
// its frequency within a fraction of a percent, also where two peaks are
// nearly as high. A flat stretch answers one of its points.
TResponsePeak CascadePeak(std::span<const TBiquadCoeffs> Bands, double LowHz, double HighHz);

// The same maximum over the range of a curve of Bands that has been computed
// already (at a few hundred log frequencies or more, such as a plotted one):
// the highest of its local maxima, each refined between its neighbours.
TResponsePeak CurvePeak(std::span<const TBiquadCoeffs> Bands, const TResponseCurve& Curve);

} // namespace tonvale
