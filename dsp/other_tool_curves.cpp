#include "dsp/other_tool_curves.h"

#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonvale {

namespace {

struct TBiquad {
    double b0, b1, b2, a0, a1, a2;
};

// The cookbook's designs with A = 10^(dB/40) and alpha = sin(w0) / (2 Q).
TBiquad Design(const TSourceFilter& F) {
    const double A = std::pow(10.0, F.GainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * F.FreqHz / ProcessorSampleRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * F.Q);
    const double shelf = 2.0 * std::sqrt(A) * alpha;
    switch (F.Kind) {
    case ESourceKind::LowShelf:
        return {A * ((A + 1) - (A - 1) * cosw + shelf), 2 * A * ((A - 1) - (A + 1) * cosw),
                A * ((A + 1) - (A - 1) * cosw - shelf), (A + 1) + (A - 1) * cosw + shelf,
                -2 * ((A - 1) + (A + 1) * cosw),        (A + 1) + (A - 1) * cosw - shelf};
    case ESourceKind::HighShelf:
        return {A * ((A + 1) + (A - 1) * cosw + shelf), -2 * A * ((A - 1) + (A + 1) * cosw),
                A * ((A + 1) + (A - 1) * cosw - shelf), (A + 1) - (A - 1) * cosw + shelf,
                2 * ((A - 1) - (A + 1) * cosw),         (A + 1) - (A - 1) * cosw - shelf};
    case ESourceKind::Peaking:
        break;
    }
    return {1 + alpha * A, -2 * cosw, 1 - alpha * A, 1 + alpha / A, -2 * cosw, 1 - alpha / A};
}

// |c0 + c1 z^-1 + c2 z^-2|^2 on the unit circle with s = sin^2(w / 2), in the
// form that keeps its precision where the terms nearly cancel.
double SquaredMagnitude(double c0, double c1, double c2, double s) {
    const double Sum = c0 + c1 + c2;
    return Sum * Sum - 4.0 * (c0 * c1 + 4.0 * c0 * c2 + c1 * c2) * s + 16.0 * c0 * c2 * s * s;
}

double BiquadDb(const TBiquad& B, double FreqHz) {
    const double Half = std::sin(std::numbers::pi * FreqHz / ProcessorSampleRate);
    const double s = Half * Half;
    return 10.0 * std::log10(SquaredMagnitude(B.b0, B.b1, B.b2, s) /
                             SquaredMagnitude(B.a0, B.a1, B.a2, s));
}

} // namespace

std::vector<double> FitFrequencies() {
    std::vector<double> Hz(FitGridPoints);
    for (int k = 0; k < FitGridPoints; ++k)
        Hz[std::size_t(k)] = 20.0 * std::pow(1000.0, k / 200.0);
    return Hz;
}

double ShelfSlopeToQ(double Slope, double GainDb) {
    const double A = std::pow(10.0, GainDb / 40.0);
    return 1.0 / std::sqrt((A + 1.0 / A) * (1.0 / Slope - 1.0) + 2.0);
}

double OctavesToQ(double Octaves) {
    const double Ratio = std::exp2(Octaves);
    return std::sqrt(Ratio) / (Ratio - 1.0);
}

std::vector<double> SourceResponseDb(std::span<const TSourceFilter> Filters,
                                     std::span<const double> Hz) {
    std::vector<double> Db(Hz.size(), 0.0);
    for (const TSourceFilter& F : Filters) {
        const TBiquad B = Design(F);
        for (std::size_t I = 0; I < Hz.size(); ++I)
            Db[I] += BiquadDb(B, Hz[I]);
    }
    return Db;
}

std::vector<double> GraphicResponseDb(std::span<const TCurvePoint> Points,
                                      std::span<const double> Hz) {
    std::vector<double> Db(Hz.size(), 0.0);
    if (Points.empty())
        return Db;
    for (std::size_t I = 0; I < Hz.size(); ++I) {
        const auto Above =
            std::upper_bound(Points.begin(), Points.end(), Hz[I],
                             [](double F, const TCurvePoint& P) { return F < P.FreqHz; });
        if (Above == Points.begin()) {
            Db[I] = Points.front().GainDb;
        } else if (Above == Points.end()) {
            Db[I] = Points.back().GainDb;
        } else {
            const TCurvePoint& Low = *(Above - 1);
            const double t = std::log(Hz[I] / Low.FreqHz) / std::log(Above->FreqHz / Low.FreqHz);
            Db[I] = Low.GainDb + t * (Above->GainDb - Low.GainDb);
        }
    }
    return Db;
}

} // namespace tonvale
