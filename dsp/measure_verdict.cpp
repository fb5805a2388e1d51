#include "dsp/measure_verdict.h"

#include "dsp/equalizer_coeffs.h"
#include "dsp/other_tool_curves.h"
#include "dsp/response.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace tonvale {

namespace {

bool InVerdictRange(double Hz) {
    return Hz >= VerdictLowHz && Hz <= VerdictHighHz;
}

std::vector<double> PredictedCurve(const std::array<int, 3>& SentTenths) {
    TBandGains Gains{};
    for (std::size_t B = 0; B < 3; ++B)
        Gains[B] = GainOfTenths(SentTenths[B]);
    const TBandCoeffsSet Sent = EqualizerCoeffs(Gains);
    return CalcResponse(Sent, FitFrequencies()).Cascade;
}

// What the search fits: the measured curve within the range, and beyond it
// the predicted one moved by the error at the range's nearest end, so that
// the unmeasured ends neither pull the fit nor hide a band's fault.
std::vector<double> FitTarget(std::span<const double> MeasuredDb,
                              const std::vector<double>& PredictedDb,
                              const std::vector<double>& Hz) {
    std::size_t First = 0;
    while (!InVerdictRange(Hz[First]))
        ++First;
    std::size_t Last = Hz.size() - 1;
    while (!InVerdictRange(Hz[Last]))
        --Last;
    std::vector<double> Target(Hz.size());
    for (std::size_t K = 0; K < Hz.size(); ++K) {
        const std::size_t From = K < First ? First : (K > Last ? Last : K);
        Target[K] = PredictedDb[K] + (MeasuredDb[From] - PredictedDb[From]);
    }
    return Target;
}

} // namespace

TMeasureVerdict JudgeMeasurement(std::span<const double> MeasuredGridDb,
                                 const std::array<int, 3>& SentTenths, double ToleranceDb,
                                 const TBandFitter& Fitter) {
    const std::vector<double> Hz = FitFrequencies();
    TMeasureVerdict Verdict;
    Verdict.ToleranceDb = ToleranceDb;
    Verdict.PredictedDb = PredictedCurve(SentTenths);
    Verdict.ErrorDb.resize(Hz.size());
    double Sum = 0.0;
    std::size_t Count = 0;
    for (std::size_t K = 0; K < Hz.size(); ++K) {
        Verdict.ErrorDb[K] = MeasuredGridDb[K] - Verdict.PredictedDb[K];
        if (!InVerdictRange(Hz[K]))
            continue;
        Sum += Verdict.ErrorDb[K] * Verdict.ErrorDb[K];
        ++Count;
        if (std::abs(Verdict.ErrorDb[K]) > Verdict.LargestDb) {
            Verdict.LargestDb = std::abs(Verdict.ErrorDb[K]);
            Verdict.LargestAtHz = Hz[K];
        }
    }
    Verdict.RmsDb = std::sqrt(Sum / double(Count));

    // A measured curve that is not a number everywhere has no fitted gains,
    // and is not within.
    const auto Fit = Fitter.Fit(FitTarget(MeasuredGridDb, Verdict.PredictedDb, Hz));
    const double AllowedTenths = ToleranceDb * TenthsPerDb + 1e-9;
    Verdict.Within = Fit && Verdict.LargestDb <= ToleranceDb;
    for (std::size_t B = 0; B < 3; ++B) {
        Verdict.Bands[B] = {BandFrequencies[B], SentTenths[B], Fit ? Fit->Tenths[B] : 0};
        if (std::abs(Verdict.Bands[B].OffTenths()) > AllowedTenths)
            Verdict.Within = false;
    }
    return Verdict;
}

} // namespace tonvale
