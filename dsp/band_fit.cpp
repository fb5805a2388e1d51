#include "dsp/band_fit.h"

#include "dsp/coeffs.h"
#include "dsp/other_tool_curves.h"
#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tonvale {

namespace {

constexpr std::size_t Steps = FitSteps;
constexpr std::size_t Points = FitGridPoints;

double Dot(const double* A, const double* B) {
    double Sum = 0.0;
    for (std::size_t N = 0; N < Points; ++N)
        Sum += A[N] * B[N];
    return Sum;
}

// Twice every dot product of a row of A with a row of B, [row of A][row of
// B]. B is walked transposed so that the inner loop runs over B's rows.
std::vector<double> TwiceCross(const std::vector<double>& A, const std::vector<double>& B) {
    std::vector<double> BT(Points * Steps);
    for (std::size_t J = 0; J < Steps; ++J)
        for (std::size_t N = 0; N < Points; ++N)
            BT[N * Steps + J] = B[J * Points + N];
    std::vector<double> Cross(Steps * Steps, 0.0);
    for (std::size_t I = 0; I < Steps; ++I) {
        double* Row = &Cross[I * Steps];
        for (std::size_t N = 0; N < Points; ++N) {
            const double a = 2.0 * A[I * Points + N];
            const double* Column = &BT[N * Steps];
            for (std::size_t J = 0; J < Steps; ++J)
                Row[J] += a * Column[J];
        }
    }
    return Cross;
}

double Mean(const double* A) {
    double Sum = 0.0;
    for (std::size_t N = 0; N < Points; ++N)
        Sum += A[N];
    return Sum / double(Points);
}

// The cross products of two bands' responses with their means taken out:
// sum (Ri - mi)(Rj - mj) = sum Ri Rj - N mi mj.
std::vector<double> Centred(const std::vector<double>& Cross, const std::vector<double>& MeanA,
                            const std::vector<double>& MeanB) {
    std::vector<double> Out(Cross.size());
    for (std::size_t I = 0; I < Steps; ++I)
        for (std::size_t J = 0; J < Steps; ++J)
            Out[I * Steps + J] = Cross[I * Steps + J] - 2.0 * double(Points) * MeanA[I] * MeanB[J];
    return Out;
}

} // namespace

TBandFitter::TBandFitter(const std::array<TFitBand, 3>& Bands) : FFrequencies(FitFrequencies()) {
    for (std::size_t B = 0; B < 3; ++B) {
        FResponses[B].resize(Steps * Points);
        FEnergy[B].resize(Steps);
        FMean[B].resize(Steps);
        for (std::size_t S = 0; S < Steps; ++S) {
            TBiquadCoeffs Coeffs;
            CalcPeakingFilter(Coeffs, Bands[B].Freq, Bands[B].Q,
                              GainOfTenths(int(S) - MaxGainTenths));
            double* Row = &FResponses[B][S * Points];
            for (std::size_t N = 0; N < Points; ++N)
                Row[N] = BandResponseDb(Coeffs, FFrequencies[N]);
            FEnergy[B][S] = Dot(Row, Row);
            FMean[B][S] = Mean(Row);
        }
    }
    FCross01 = TwiceCross(FResponses[0], FResponses[1]);
    FCross02 = TwiceCross(FResponses[0], FResponses[2]);
    FCross12 = TwiceCross(FResponses[1], FResponses[2]);
}

const double* TBandFitter::Response(std::size_t Band, int Step) const {
    return &FResponses[Band][std::size_t(Step) * Points];
}

// Offset: subtracted from the cascade at every point (the bands' means when
// the level is left out).
double TBandFitter::SquaredError(std::span<const double> TargetDb, const std::array<int, 3>& StepOf,
                                 double Offset) const {
    const double* R0 = Response(0, StepOf[0]);
    const double* R1 = Response(1, StepOf[1]);
    const double* R2 = Response(2, StepOf[2]);
    double Sum = 0.0;
    for (std::size_t N = 0; N < Points; ++N) {
        const double Diff = TargetDb[N] - ((((0.0 + R0[N]) + R1[N]) + R2[N]) - Offset);
        Sum += Diff * Diff;
    }
    return Sum;
}

// |T - R0 - R1 - R2|^2 expands into terms of one band (its energy less twice
// its product with T) and twice the products of two bands, all but the
// target's part precomputed. Each (i, j) then needs only a pass over k. The
// expansion rounds differently from the direct sum, so every point within a
// margin far above that rounding is kept and the direct sum decides.
// Without the level, the target and every response have their means taken
// out, which changes only the energies and the cross products.
std::optional<TFitResult> TBandFitter::Fit(std::span<const double> Given, EFitObjective Objective,
                                           int MostBoostTenths) const {
    if (Given.size() != Points ||
        !std::all_of(Given.begin(), Given.end(), [](double V) { return std::isfinite(V); }))
        return std::nullopt;
    const bool Centre = Objective == EFitObjective::WithoutLevel;
    std::vector<double> Target(Given.begin(), Given.end());
    const double TargetMean = Centre ? Mean(Target.data()) : 0.0;
    for (double& V : Target)
        V -= TargetMean;
    const std::span<const double> TargetDb(Target);
    const auto MeanOf = [&](std::size_t B, std::size_t S) { return Centre ? FMean[B][S] : 0.0; };
    std::array<std::vector<double>, 3> Own;
    for (std::size_t B = 0; B < 3; ++B) {
        Own[B].resize(Steps);
        for (std::size_t S = 0; S < Steps; ++S)
            Own[B][S] = FEnergy[B][S] - double(Points) * MeanOf(B, S) * MeanOf(B, S) -
                        2.0 * Dot(TargetDb.data(), Response(B, int(S)));
    }
    std::array<std::vector<double>, 3> Moved; // the cross products without the means
    if (Centre) {
        Moved[0] = Centred(FCross01, FMean[0], FMean[1]);
        Moved[1] = Centred(FCross02, FMean[0], FMean[2]);
        Moved[2] = Centred(FCross12, FMean[1], FMean[2]);
    }
    const std::vector<double>& C01 = Centre ? Moved[0] : FCross01;
    const std::vector<double>& C02 = Centre ? Moved[1] : FCross02;
    const std::vector<double>& C12 = Centre ? Moved[2] : FCross12;
    const double Scale = Dot(TargetDb.data(), TargetDb.data()) +
                         *std::max_element(FEnergy[0].begin(), FEnergy[0].end()) +
                         *std::max_element(FEnergy[1].begin(), FEnergy[1].end()) +
                         *std::max_element(FEnergy[2].begin(), FEnergy[2].end());
    const double Margin = 1e-7 + 1e-11 * Scale;

    // The steps from -12.0 dB up to the most boost.
    const std::size_t Allowed =
        std::size_t(std::clamp(MostBoostTenths, -MaxGainTenths, MaxGainTenths) + MaxGainTenths) + 1;
    double Best = std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, std::array<int, 3>>> Near;
    std::vector<double> Third(Steps);
    for (std::size_t I = 0; I < Allowed; ++I) {
        for (std::size_t K = 0; K < Allowed; ++K)
            Third[K] = Own[2][K] + C02[I * Steps + K];
        for (std::size_t J = 0; J < Allowed; ++J) {
            const double Base = Own[0][I] + Own[1][J] + C01[I * Steps + J];
            const double* Cross = &C12[J * Steps];
            double Low = std::numeric_limits<double>::infinity();
            for (std::size_t K = 0; K < Allowed; ++K)
                Low = std::min(Low, Third[K] + Cross[K]);
            if (Base + Low > Best + Margin)
                continue;
            for (std::size_t K = 0; K < Allowed; ++K)
                if (Base + Third[K] + Cross[K] <= Best + Margin)
                    Near.push_back({Base + Third[K] + Cross[K], {int(I), int(J), int(K)}});
            Best = std::min(Best, Base + Low);
        }
    }

    // Only a triple weighed by the direct sum can be the answer.
    std::optional<std::array<int, 3>> Chosen;
    double Least = std::numeric_limits<double>::infinity();
    for (const auto& [Expanded, StepOf] : Near) {
        if (Expanded > Best + Margin)
            continue;
        const double Offset = MeanOf(0, std::size_t(StepOf[0])) +
                              MeanOf(1, std::size_t(StepOf[1])) + MeanOf(2, std::size_t(StepOf[2]));
        const double Direct = SquaredError(TargetDb, StepOf, Offset);
        if (!Chosen || Direct < Least) {
            Least = Direct;
            Chosen = StepOf;
        }
    }
    if (!Chosen || !std::isfinite(Least))
        return std::nullopt;

    TFitResult Result;
    for (std::size_t B = 0; B < 3; ++B)
        Result.Tenths[B] = (*Chosen)[B] - MaxGainTenths;
    Result.CascadeDb = CascadeOf(Result.Tenths);
    if (Centre)
        Result.LevelDb = Mean(Result.CascadeDb.data()) - TargetMean;
    std::vector<double> Shifted(Given.begin(), Given.end());
    for (double& V : Shifted)
        V += Result.LevelDb;
    Result.Mid = FitErrorBetween(Shifted, Result.CascadeDb, 100.0, 10000.0);
    Result.Full = FitErrorBetween(Shifted, Result.CascadeDb, 0.0, 1e9);
    return Result;
}

std::vector<double> TBandFitter::CascadeOf(const std::array<int, 3>& Tenths) const {
    std::vector<double> Db(Points, 0.0);
    for (std::size_t B = 0; B < 3; ++B) {
        const double* R =
            Response(B, std::clamp(Tenths[B], -MaxGainTenths, MaxGainTenths) + MaxGainTenths);
        for (std::size_t N = 0; N < Points; ++N)
            Db[N] += R[N];
    }
    return Db;
}

TFitError FitErrorBetween(std::span<const double> TargetDb, std::span<const double> CascadeDb,
                          double LowHz, double HighHz) {
    static const std::vector<double> Hz = FitFrequencies();
    double Sum = 0.0;
    TFitError Error;
    std::size_t Count = 0;
    for (std::size_t N = 0; N < Points; ++N) {
        if (Hz[N] < LowHz || Hz[N] > HighHz)
            continue;
        const double Diff = TargetDb[N] - CascadeDb[N];
        Sum += Diff * Diff;
        Error.MaxDb = std::max(Error.MaxDb, std::abs(Diff));
        ++Count;
    }
    Error.RmsDb = Count == 0 ? 0.0 : std::sqrt(Sum / double(Count));
    return Error;
}

} // namespace tonvale
