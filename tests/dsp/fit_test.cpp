// The source curves and the fitted gains against an independent computation
// (reference/fit_reference.py, which tries every gain of all three bands).

#include "dsp/band_fit.h"
#include "dsp/fit_verdict.h"
#include "dsp/other_tool_curves.h"
#include "reference/fit_cases.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using test::TFitCase;

const std::vector<TFitCase>& Cases() {
    return test::FitCases();
}

// The board under test: bands at 300, 1000 and 3000 Hz, each with a Q of 1.41. Being static, it is
// built at the first call and then shared by the tests.
const TBandFitter& Fitter() {
    static const TBandFitter Board({{{300.0f, 1.41f}, {1000.0f, 1.41f}, {3000.0f, 1.41f}}});
    return Board;
}

// A case with points is a graphic curve, and one without goes through its filters, even if that
// list is empty too. PreampDb takes no part in the curve.
std::vector<double> SourceOf(const TFitCase& Case) {
    const std::vector<double> Hz = FitFrequencies();
    return Case.Points.empty() ? SourceResponseDb(Case.Filters, Hz)
                               : GraphicResponseDb(Case.Points, Hz);
}

// Each grid point weighs the same. Cascade must be at least as long as Target, whose size sets the
// loop.
double SquaredError(const std::vector<double>& Target, const std::vector<double>& Cascade) {
    double Sum = 0;
    for (std::size_t N = 0; N < Target.size(); ++N)
        Sum += (Target[N] - Cascade[N]) * (Target[N] - Cascade[N]);
    return Sum;
}

TEST(Fit, TheGridIsPinned) {
    const std::vector<double> Hz = FitFrequencies();
    ASSERT_EQ(Hz.size(), 201u);
    EXPECT_EQ(Hz.front(), 20.0);
    // Point 100 of 0 to 200 is the middle of a logarithmic grid, so it lies at the geometric mean
    // of the ends: about 632.5 Hz, not 10010 Hz.
    EXPECT_NEAR(Hz[100], 20.0 * std::sqrt(1000.0), 1e-9);
    EXPECT_NEAR(Hz.back(), 20000.0, 1e-9);
}

TEST(Fit, SourceCurvesMatchTheReference) {
    // Without this an empty table of cases would pass, since the loop would check nothing.
    ASSERT_GE(Cases().size(), 12u);
    for (const TFitCase& Case : Cases()) {
        SCOPED_TRACE(Case.File);
        const std::vector<double> Db = SourceOf(Case);
        ASSERT_EQ(Db.size(), Case.SourceDb.size());
        for (std::size_t N = 0; N < Db.size(); ++N)
            ASSERT_NEAR(Db[N], Case.SourceDb[N], 1e-8) << "grid point " << N;
    }
}

// The same grid point as the exhaustive search, or one of equal error.
TEST(Fit, GainsAreTheExactOptimumOnTheSlidersGrid) {
    for (const TFitCase& Case : Cases()) {
        SCOPED_TRACE(Case.File);
        const std::vector<double> Target = SourceOf(Case);
        const TFitResult Result = Fitter().Fit(Target, Case.Objective).value();
        if (Result.Tenths != Case.Tenths) {
            const std::vector<double> Theirs = Fitter().CascadeOf(Case.Tenths);
            EXPECT_NEAR(SquaredError(Target, Result.CascadeDb), SquaredError(Target, Theirs), 1e-9)
                << Result.Tenths[0] << " " << Result.Tenths[1] << " " << Result.Tenths[2];
        }
        EXPECT_NEAR(Result.LevelDb, Case.LevelDb, 1e-9);
        EXPECT_NEAR(Result.Mid.RmsDb, Case.Mid.RmsDb, 0.01);
        EXPECT_NEAR(Result.Mid.MaxDb, Case.Mid.MaxDb, 0.01);
        EXPECT_NEAR(Result.Full.RmsDb, Case.Full.RmsDb, 0.01);
        EXPECT_NEAR(Result.Full.MaxDb, Case.Full.MaxDb, 0.01);
    }
}

// A curve sampled from the board's own response comes back as its gains.
TEST(Fit, TheBoardsOwnCurveComesBackExactly) {
    for (const std::array<int, 3> Tenths : {std::array{45, -32, 70}, std::array{-120, 120, -1},
                                            std::array{0, 0, 0}, std::array{3, 118, -77}}) {
        const TFitResult Result = Fitter().Fit(Fitter().CascadeOf(Tenths)).value();
        EXPECT_EQ(Result.Tenths, Tenths);
        EXPECT_LT(Result.Full.MaxDb, 1e-9);
    }
}

// A curve a hair nearer one setting than a neighbour of it: the fit takes
// the nearer, though the crosses it searches with are a little off for both.
TEST(Fit, TheNearerOfTwoNeighboursWins) {
    const TBandFitter Other({{{60.0f, 4.0f}, {700.0f, 0.4f}, {9000.0f, 2.5f}}});
    const std::array<int, 3> Nearer[][2] = {{{79, -70, 18}, {78, -69, 17}},
                                            {{-2, -70, 55}, {-1, -70, 55}},
                                            {{-116, 103, 87}, {-117, 103, 88}},
                                            {{-39, -115, 13}, {-40, -115, 14}}};
    for (const auto& [Wins, Loses] : Nearer) {
        const std::vector<double> A = Other.CascadeOf(Wins);
        const std::vector<double> B = Other.CascadeOf(Loses);
        std::vector<double> Target(A.size());
        for (std::size_t N = 0; N < A.size(); ++N)
            Target[N] = 0.50001 * A[N] + 0.49999 * B[N];
        EXPECT_EQ(Other.Fit(Target).value().Tenths, Wins)
            << Wins[0] << " " << Wins[1] << " " << Wins[2];
    }
}

// The loader holds converted bandwidths to the board's Q within 0.01.
TEST(Fit, BandwidthsAndSlopesGiveTheirQ) {
    EXPECT_NEAR(OctavesToQ(1.0), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(OctavesToQ(60.0 / 60.0), 1.41, 0.01);
    // At a slope of 1 the gain makes no difference: a boost of 6 dB and a cut of 9 dB give the
    // same Q, about 0.7071.
    EXPECT_NEAR(ShelfSlopeToQ(1.0, 6.0), 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(ShelfSlopeToQ(1.0, -9.0), 1.0 / std::sqrt(2.0), 1e-12);
}

TEST(Fit, GraphicCurvesAreHeldFlatBeyondTheirEnds) {
    const std::vector<TCurvePoint> Points{{100.0, -3.0}, {1000.0, 5.0}};
    // The middle frequency, about 316.2 Hz, is halfway from 100 to 1000 Hz on a logarithmic axis,
    // so the value expected is halfway from -3 to 5 dB, which is 1. Interpolating in plain hertz
    // would give about -1.08.
    const std::vector<double> Hz{20.0, 100.0, std::sqrt(1e5), 1000.0, 20000.0};
    const std::vector<double> Db = GraphicResponseDb(Points, Hz);
    const std::vector<double> Expected{-3.0, -3.0, 1.0, 5.0, 5.0};
    for (std::size_t I = 0; I < Hz.size(); ++I)
        EXPECT_NEAR(Db[I], Expected[I], 1e-12) << Hz[I];
    // With no points there is no end value to hold, and the curve is 0 dB throughout.
    EXPECT_EQ(GraphicResponseDb({}, Hz), std::vector<double>(Hz.size(), 0.0));
}

// With a most boost, the optimum over the gains up to it, exactly as the
// reference finds it trying every one of them.
TEST(Fit, AMostBoostGivesTheOptimumOverTheAllowedGains) {
    ASSERT_GE(test::BoundedFitCases().size(), 3u);
    for (const test::TBoundedFitCase& Bounded : test::BoundedFitCases()) {
        SCOPED_TRACE(Bounded.File);
        const auto Case = std::find_if(Cases().begin(), Cases().end(),
                                       [&](const TFitCase& C) { return C.File == Bounded.File; });
        ASSERT_NE(Case, Cases().end());
        const TFitResult Fitted =
            Fitter().Fit(SourceOf(*Case), Case->Objective, Bounded.MostBoostTenths).value();
        EXPECT_EQ(Fitted.Tenths, Bounded.Tenths);
        EXPECT_NE(Fitted.Tenths, Case->Tenths) << "the bound does not bind";
    }
}

} // namespace
} // namespace tonvale

namespace tonvale {
namespace {

// The verdict on the grid: a difference beyond 1 dB at more than 5 % of the
// points is rough, and the stretches are named from the grid's own points.
TEST(FitVerdict, IsJudgedOnTheGridByItsRules) {
    const std::vector<double> Hz = FitFrequencies();
    const std::vector<double> Zero(Hz.size(), 0.0);
    const auto Off = [&](std::initializer_list<std::pair<int, int>> Runs) {
        std::vector<double> Db(Hz.size(), 0.5);
        for (const auto& [First, Last] : Runs)
            for (int N = First; N <= Last; ++N)
                Db[std::size_t(N)] = 1.5;
        return Db;
    };
    struct TCase {
        const char* Name;
        std::vector<double> Target;
        bool Close;
        double BelowHz, AboveHz;
        std::vector<std::pair<int, int>> Between; // grid points
    };
    const TCase Cases[] = {
        {"everywhere close", Zero, true, 0, 0, {}},
        {"ten points off is still close", Off({{50, 59}}), true, 0, 0, {}},
        {"eleven points off is rough", Off({{50, 60}}), false, 0, 0, {{50, 60}}},
        {"both ends", Off({{0, 25}, {185, 200}}), false, Hz[26], Hz[184], {}},
        {"close gaps join", Off({{40, 45}, {53, 60}}), false, 0, 0, {{40, 60}}},
        {"wide gaps do not", Off({{40, 45}, {54, 60}}), false, 0, 0, {{40, 45}, {54, 60}}},
        {"short stretches are not named", Off({{0, 10}, {100, 101}}), false, Hz[11], 0, {}},
        {"all of it", Off({{0, 200}}), false, 0, 0, {{0, 200}}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TFitVerdict Verdict = JudgeFit(Case.Target, Zero);
        EXPECT_EQ(Verdict.Close, Case.Close);
        EXPECT_EQ(Verdict.BelowHz, Case.BelowHz);
        EXPECT_EQ(Verdict.AboveHz, Case.AboveHz);
        ASSERT_EQ(Verdict.Between.size(), Case.Between.size());
        for (std::size_t I = 0; I < Case.Between.size(); ++I) {
            EXPECT_EQ(Verdict.Between[I].LowHz, Hz[std::size_t(Case.Between[I].first)]);
            EXPECT_EQ(Verdict.Between[I].HighHz, Hz[std::size_t(Case.Between[I].second)]);
        }
    }
}

// Without the level, a curve and the same curve moved by any level give
// the same gains, and the level is what the move was.
TEST(FitVerdict, ALevelOfItsOwnChangesNoGain) {
    const TBandFitter& Board = Fitter();
    const std::vector<double> Shape = Board.CascadeOf({45, -32, 70});
    for (const double Level : {-5.3, 0.0, 9.0}) {
        std::vector<double> Moved = Shape;
        for (double& Db : Moved)
            Db += Level;
        const TFitResult Result = Board.Fit(Moved, EFitObjective::WithoutLevel).value();
        EXPECT_EQ(Result.Tenths, (std::array{45, -32, 70})) << Level;
        EXPECT_NEAR(Result.LevelDb, -Level, 1e-9);
        EXPECT_LT(Result.Full.MaxDb, 1e-9);
    }
}

} // namespace
} // namespace tonvale
