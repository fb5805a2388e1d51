#include "dsp/coeffs.h"

#include "dsp/coeffs_internal.h"
#include "dsp/equalizer_numbers.h"

#include <cmath>
#include <numbers>

namespace tonvale {
namespace detail {
namespace {

constexpr float MaxFreq = 21600.0f; // 0.45 of ProcessorSampleRate
constexpr float MinQ = 0.01f;
constexpr float MaxQ = 10.0f;

// Upper bound first, then lower bound; the result is kept as a float.
float Clamp(float Value, float Low, float High) {
    float Result = Value > High ? High : Value;
    return Result < Low ? Low : Result;
}

// Every float variable below is a 32-bit store of a double expression; the
// build keeps contraction off so each operation rounds on its own.
float StoreSingle(double Value) {
    return static_cast<float>(Value);
}

} // namespace

TPeakingSteps CalcPeakingSteps(float Freq, float Q, float GainDB) {
    const float f = Clamp(Freq, 0.0f, MaxFreq);
    const float q = Clamp(Q, MinQ, MaxQ);
    const float g = Clamp(GainDB, -MaxGainDb, MaxGainDb);

    TPeakingSteps Steps;
    Steps.Q = q;
    Steps.K = StoreSingle(std::tan((std::numbers::pi * f) / ProcessorSampleRate));
    Steps.K2 = StoreSingle(double{Steps.K} * Steps.K);
    Steps.V = StoreSingle(std::pow(10.0, g / 20.0));
    if (Steps.V == 1.0f)
        return Steps;

    double Vd = 1.0;
    if (Steps.V > 1.0f) {
        Steps.Form = EPeakingForm::Boost;
    } else {
        Steps.Form = EPeakingForm::Cut;
        Steps.V = StoreSingle(1.0 / Steps.V);
        Vd = Steps.V;
    }
    Steps.D = StoreSingle(((Vd / q) * Steps.K + 1.0) + Steps.K2);
    return Steps;
}

} // namespace detail

namespace {

std::int32_t ToFixedPoint(double Value, float D) {
    // nearbyint rounds ties to even under the default rounding mode.
    return static_cast<std::int32_t>(std::nearbyint((Value / D) * double{FixedPointOne}));
}

void FillRecord(TBiquadCoeffs& Coeffs, const detail::TPeakingSteps& S) {
    const double Vn = S.Form == detail::EPeakingForm::Boost ? double{S.V} : 1.0;
    const double Vd = S.Form == detail::EPeakingForm::Cut ? double{S.V} : 1.0;
    const double K = S.K;
    const double K2 = S.K2;
    const double q = S.Q;
    Coeffs.B0 = ToFixedPoint(((Vn / q) * K + 1.0) + K2, S.D);
    Coeffs.B1 = ToFixedPoint((K2 - 1.0) * 2.0, S.D);
    Coeffs.B2 = ToFixedPoint((1.0 - (Vn / q) * K) + K2, S.D);
    Coeffs.A1 = ToFixedPoint(-((K2 - 1.0) * 2.0), S.D);
    Coeffs.A2 = ToFixedPoint(-((1.0 - (Vd / q) * K) + K2), S.D);
}

} // namespace

void CalcPeakingFilter(TBiquadCoeffs& Coeffs, float Freq, float Q, float GainDB) {
    if (std::isnan(Freq) || std::isnan(Q) || std::isnan(GainDB))
        throw EInvalidOp("CalcPeakingFilter: NaN argument");

    const detail::TPeakingSteps Steps = detail::CalcPeakingSteps(Freq, Q, GainDB);
    if (Steps.Form == detail::EPeakingForm::PassThrough) {
        Coeffs = TBiquadCoeffs{.B0 = FixedPointOne};
        return;
    }
    FillRecord(Coeffs, Steps);
}

} // namespace tonvale
