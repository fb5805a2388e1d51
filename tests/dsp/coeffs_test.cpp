#include "dsp/coeffs.h"
#include "dsp/coeffs_internal.h"

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <ostream>
#include <vector>

namespace tonvale {

void PrintTo(const TBiquadCoeffs& C, std::ostream* Out) {
    *Out << "{" << C.B0 << ", " << C.B1 << ", " << C.B2 << ", " << C.A1 << ", " << C.A2 << "}";
}

namespace {

using detail::EPeakingForm;

// The reference records' Q. The program's own Q meets these records in the
// board's start-up test, which reads its bands back at 6 and 12 dB.
constexpr float Q141 = 1.41f;
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr TBiquadCoeffs Identity{0x01000000, 0, 0, 0, 0};

// Every call starts from a record that is already full of other values, so a
// path that leaves a field alone shows: a zeroed record would hide a skipped 0.
constexpr TBiquadCoeffs Prefilled{0x0BADF00D, -0x0BADF00D, 0x0BADF00D, -0x0BADF00D, 0x0BADF00D};

TBiquadCoeffs Calc(float Freq, float Q, float GainDB) {
    TBiquadCoeffs C = Prefilled;
    CalcPeakingFilter(C, Freq, Q, GainDB);
    return C;
}

std::uint32_t Bits(float Value) {
    return std::bit_cast<std::uint32_t>(Value);
}

struct ReferenceRecord {
    float Freq;
    float Q;
    float GainDB;
    TBiquadCoeffs Expected;
};

void PrintTo(const ReferenceRecord& E, std::ostream* Out) {
    *Out << E.Freq << " Hz, Q " << E.Q << ", " << E.GainDB << " dB";
}

class PeakingReferenceRecord : public ::testing::TestWithParam<ReferenceRecord> {};

TEST_P(PeakingReferenceRecord, GivesTheRecord) {
    const ReferenceRecord& E = GetParam();
    EXPECT_EQ(Calc(E.Freq, E.Q, E.GainDB), E.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PeakingReferenceRecord,
    ::testing::Values(
        ReferenceRecord{300, Q141, 6, {17006490, -33068192, 16087216, 33068192, -16316489}},
        ReferenceRecord{1000, Q141, -6, {16069688, -30454793, 14647898, 30454793, -13940370}},
        ReferenceRecord{3000, Q141, 12, {22753317, -27296082, 6791749, 27296082, -12767851}},
        ReferenceRecord{3000, Q141, -12, {12370722, -20126836, 9414407, 20126836, -5007914}},
        ReferenceRecord{30000, Q141, 6, {18426259, 28760565, 11814389, -28760565, -13463431}},
        ReferenceRecord{0, Q141, 6, {16777216, -33554432, 16777216, 33554432, -16777216}},
        // The pass-through ignores frequency and Q.
        ReferenceRecord{300, Q141, 0, Identity}, ReferenceRecord{21600, 0.01f, 0, Identity},
        ReferenceRecord{0, 10, 0, Identity}));

struct IntermediateExample {
    float Freq;
    float GainDB;
    EPeakingForm Form;
    std::uint32_t K, K2, V, D;
};

void PrintTo(const IntermediateExample& E, std::ostream* Out) {
    *Out << E.Freq << " Hz, " << E.GainDB << " dB";
}

class PeakingIntermediates : public ::testing::TestWithParam<IntermediateExample> {};

TEST_P(PeakingIntermediates, StoresTheReferenceSingles) {
    const IntermediateExample& E = GetParam();
    const detail::TPeakingSteps S = detail::CalcPeakingSteps(E.Freq, Q141, E.GainDB);
    EXPECT_EQ(S.Form, E.Form);
    EXPECT_EQ(Bits(S.K), E.K);
    EXPECT_EQ(Bits(S.K2), E.K2);
    EXPECT_EQ(Bits(S.V), E.V);
    EXPECT_EQ(Bits(S.D), E.D);
}

INSTANTIATE_TEST_SUITE_P(
    Singles, PeakingIntermediates,
    ::testing::Values(IntermediateExample{300, 6, EPeakingForm::Boost, 0x3CA0DEC7, 0x39CA2E75,
                                          0x3FFF64C1, 0x3F81D501},
                      IntermediateExample{1000, -6, EPeakingForm::Cut, 0x3D863BA7, 0x3B8CC501,
                                          0x3FFF64C2, 0x3F8C6BFA},
                      IntermediateExample{3000, 12, EPeakingForm::Boost, 0x3E4BAFAF, 0x3D221018,
                                          0x407EC9E1, 0x3F971F2C},
                      IntermediateExample{3000, -12, EPeakingForm::Cut, 0x3E4BAFAF, 0x3D221018,
                                          0x407EC9E1, 0x3FCCF3AC},
                      IntermediateExample{21600, 6, EPeakingForm::Boost, 0x40CA0A41, 0x421F742F,
                                          0x3FFF64C1, 0x42355D7D}));

// The cut form inverts an already rounded V and rounds again, so +6 dB and
// -6 dB are not exact mirror images.
TEST(PeakingAsymmetry, CutFormUsesTheTwiceRoundedInverse) {
    EXPECT_EQ(Bits(detail::CalcPeakingSteps(1000, Q141, 6).V), 0x3FFF64C1u);
    EXPECT_EQ(Bits(detail::CalcPeakingSteps(1000, Q141, -6).V), 0x3FFF64C2u);
}

struct ClampCase {
    const char* Name;
    float Freq, Q, GainDB;             // outside a range
    float SameFreq, SameQ, SameGainDB; // the bound it is clamped to
};

void PrintTo(const ClampCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class PeakingClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(PeakingClamp, GivesTheRecordOfTheBound) {
    const ClampCase& C = GetParam();
    EXPECT_EQ(Calc(C.Freq, C.Q, C.GainDB), Calc(C.SameFreq, C.SameQ, C.SameGainDB));
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, PeakingClamp,
    ::testing::Values(ClampCase{"FreqAbove", 30000, Q141, 6, 21600, Q141, 6},
                      ClampCase{"FreqPlusInf", Inf, Q141, -3, 21600, Q141, -3},
                      ClampCase{"FreqNegative", -1000, Q141, 6, 0, Q141, 6},
                      ClampCase{"FreqMinusInf", -Inf, Q141, 6, 0, Q141, 6},
                      ClampCase{"QAbove", 1000, 50, 6, 1000, 10, 6},
                      ClampCase{"QPlusInf", 1000, Inf, -6, 1000, 10, -6},
                      ClampCase{"QBelow", 1000, 0.001f, 6, 1000, 0.01f, 6},
                      ClampCase{"QMinusInf", 1000, -Inf, -6, 1000, 0.01f, -6},
                      ClampCase{"GainAbove", 3000, Q141, 30, 3000, Q141, 12},
                      ClampCase{"GainPlusInf", 3000, Q141, Inf, 3000, Q141, 12},
                      ClampCase{"GainBelow", 3000, Q141, -30, 3000, Q141, -12},
                      ClampCase{"GainMinusInf", 3000, Q141, -Inf, 3000, Q141, -12}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PeakingClamp, LowestQIsTheSingleNearestToOneHundredth) {
    EXPECT_EQ(Bits(detail::CalcPeakingSteps(1000, 0.0f, 6).Q), 0x3C23D70Au);
}

TEST(PeakingClamp, ZeroHertzGivesOneRecordForEveryGainAndQ) {
    const TBiquadCoeffs AtZero{0x01000000, -0x02000000, 0x01000000, 0x02000000, -0x01000000};
    for (float Q : {0.01f, Q141, 10.0f})
        for (float GainDB : {-12.0f, -0.1f, 0.1f, 6.0f, 12.0f}) {
            SCOPED_TRACE(::testing::Message() << "Q " << Q << ", gain " << GainDB);
            EXPECT_EQ(Calc(0, Q, GainDB), AtZero);
            EXPECT_EQ(Calc(-5, Q, GainDB), AtZero);
        }
}

// Gains whose V rounds to exactly 1.0 as a single take the pass-through.
TEST(PeakingPassThrough, GainsWhoseFactorRoundsToOne) {
    for (float GainDB : {0.0f, -0.0f, 1e-7f, -1e-7f})
        for (float Freq : {0.0f, 300.0f, 21600.0f}) {
            SCOPED_TRACE(::testing::Message() << "gain " << GainDB << ", freq " << Freq);
            EXPECT_EQ(Calc(Freq, Q141, GainDB), Identity);
        }
}

TEST(PeakingPassThrough, NotForATenthOfADecibel) {
    EXPECT_EQ(detail::CalcPeakingSteps(1000, Q141, 0.1f).Form, EPeakingForm::Boost);
    EXPECT_EQ(detail::CalcPeakingSteps(1000, Q141, -0.1f).Form, EPeakingForm::Cut);
    EXPECT_NE(Calc(1000, Q141, 0.1f), Identity);
    EXPECT_NE(Calc(1000, Q141, -0.1f), Identity);
}

struct NaNCase {
    const char* Name;
    float Freq, Q, GainDB;
};

void PrintTo(const NaNCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class PeakingNaN : public ::testing::TestWithParam<NaNCase> {};

TEST_P(PeakingNaN, ThrowsAndLeavesTheRecordAsItWas) {
    const NaNCase& C = GetParam();
    const TBiquadCoeffs Before{1, 2, 3, 4, 5};
    TBiquadCoeffs Coeffs = Before;
    EXPECT_THROW(CalcPeakingFilter(Coeffs, C.Freq, C.Q, C.GainDB), EInvalidOp);
    EXPECT_EQ(Coeffs, Before);
}

// A NaN gain would otherwise be clamped away or fall into the pass-through.
INSTANTIATE_TEST_SUITE_P(Arguments, PeakingNaN,
                         ::testing::Values(NaNCase{"Freq", NaN, Q141, 6},
                                           NaNCase{"Q", 1000, NaN, 6},
                                           NaNCase{"GainDB", 1000, Q141, NaN},
                                           NaNCase{"GainDBWithZeroFreq", 0, Q141, -NaN},
                                           NaNCase{"All", NaN, NaN, NaN}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every input the program produces: the three bands, Q 1.41, and the gains of
// the slider positions -120..120 (gain = -position / 10).
struct SweepRecord {
    int Freq;
    int Position;
    TBiquadCoeffs Expected;
};

const std::vector<SweepRecord>& ReferenceSweep() {
    static const std::vector<SweepRecord> Table{
#include "reference/peaking_sweep.inc"
    };
    return Table;
}

float SweepGain(int Position) {
    return static_cast<float>(-Position / 10.0);
}

class PeakingSweep : public ::testing::Test {
protected:
    template <typename Check> static void ForEachRecord(Check Fn) {
        ASSERT_EQ(ReferenceSweep().size(), 3u * 241u);
        for (const SweepRecord& R : ReferenceSweep()) {
            SCOPED_TRACE(::testing::Message() << R.Freq << " Hz, position " << R.Position);
            const float GainDB = SweepGain(R.Position);
            Fn(R, GainDB, Calc(static_cast<float>(R.Freq), Q141, GainDB));
        }
    }
};

TEST_F(PeakingSweep, MatchesTheIndependentReference) {
    ForEachRecord(
        [](const SweepRecord& R, float, const TBiquadCoeffs& C) { EXPECT_EQ(C, R.Expected); });
}

constexpr std::int32_t FieldLimit = 4 * 0x01000000;

TEST_F(PeakingSweep, FeedbackMirrorsFeedForwardAndFieldsStayInRange) {
    ForEachRecord([](const SweepRecord&, float, const TBiquadCoeffs& C) {
        EXPECT_EQ(C.A1, -C.B1);
        for (std::int32_t Field : {C.B0, C.B1, C.B2, C.A1, C.A2}) {
            EXPECT_GT(Field, -FieldLimit);
            EXPECT_LT(Field, FieldLimit);
        }
    });
}

// |H| at the centre frequency, in dB, from the quantised integers alone.
double CentreGainDB(const TBiquadCoeffs& C, double Freq) {
    constexpr double Scale = 16777216.0;
    const double W = 2.0 * std::numbers::pi * Freq / 48000.0;
    const std::complex<double> Z1 = std::polar(1.0, -W);
    const std::complex<double> Z2 = Z1 * Z1;
    const std::complex<double> Num = C.B0 / Scale + (C.B1 / Scale) * Z1 + (C.B2 / Scale) * Z2;
    const std::complex<double> Den = 1.0 - (C.A1 / Scale) * Z1 - (C.A2 / Scale) * Z2;
    return 20.0 * std::log10(std::abs(Num / Den));
}

TEST_F(PeakingSweep, CentreGainIsWithinOneHundredthOfADecibel) {
    ForEachRecord([](const SweepRecord& R, float GainDB, const TBiquadCoeffs& C) {
        EXPECT_NEAR(CentreGainDB(C, R.Freq), GainDB, 0.01);
    });
}

} // namespace
} // namespace tonvale
