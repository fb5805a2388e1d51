// The sliders' scale and the sweep's arithmetic, case by case: positions in
// tenths of a dB with the sign inverted, the texts a user reads and hears,
// and the sweep's turning and truncation.

#include "ui/main_window/sweep.h"
#include "ui/tuning/gain_scale.h"
#include "ui_test_support.h"

#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>

namespace tonvale {
namespace {

TEST(GainScale, PositionsAreTenthsOfADbWithTheSignInverted) {
    struct TCase {
        int Position;
        double Db;
        float Gain;
    };
    const TCase Cases[] = {
        {-120, 12.0, 12.0f}, {120, -12.0, -12.0f}, {-1, 0.1, 0.1f},
        {7, -0.7, -0.7f},    {-37, 3.7, 3.7f},     {0, 0.0, 0.0f},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Position);
        EXPECT_EQ(GainDb(Case.Position), Case.Db);
        EXPECT_EQ(BandGain(Case.Position), Case.Gain);
    }
    // Position 0 is +0: a -0 would read "-0.0dB".
    EXPECT_FALSE(std::signbit(GainDb(0)));
    EXPECT_FALSE(std::signbit(BandGain(0)));
}

TEST(GainScale, EveryPositionComesBackFromItsGain) {
    for (int Position = -120; Position <= 120; ++Position)
        EXPECT_EQ(PositionOfGain(GainDb(Position)), Position);
    struct TCase {
        double Db;
        int Position;
    };
    for (const TCase Case : {TCase{4.5, -45}, TCase{0.04, 0}, TCase{0.06, -1}, TCase{-0.06, 1}})
        EXPECT_EQ(PositionOfGain(Case.Db), Case.Position) << Case.Db;
}

TEST(GainScale, LabelsAndSpeechUseTheUsersDecimalSeparator) {
    const testing::UsEnglishLocale Restore;
    struct TCase {
        QLocale::Language Language;
        int Position;
        const char* Label;
        const char* Spoken;
    };
    const TCase Cases[] = {
        {QLocale::English, -120, "12.0dB", "+12.0 dB"},
        {QLocale::English, 120, "-12.0dB", "-12.0 dB"},
        {QLocale::English, -60, "6.0dB", "+6.0 dB"},
        {QLocale::English, 5, "-0.5dB", "-0.5 dB"},
        {QLocale::English, -1, "0.1dB", "+0.1 dB"},
        {QLocale::English, 0, "0.0dB", "0.0 dB"},
        {QLocale::German, 120, "-12,0dB", "-12,0 dB"},
        {QLocale::German, 0, "0,0dB", "0,0 dB"},
        {QLocale::French, -37, "3,7dB", "+3,7 dB"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(::testing::Message() << QLocale::languageToString(Case.Language).toStdString()
                                          << ", position " << Case.Position);
        QLocale::setDefault(QLocale(Case.Language));
        EXPECT_EQ(GainLabel(BandGain(Case.Position)), Case.Label);
        EXPECT_EQ(SpokenGain(Case.Position), Case.Spoken);
    }
}

// Each case is one step of one band from the sweep value and step given.
TEST(SweepStep, TurnsJustPastElevenAndTruncatesTowardZero) {
    struct TCase {
        const char* What;
        float Pos, Step;
        float NewPos, NewStep;
        int Position;
    };
    const TCase Cases[] = {
        {"first step of band 1", 0.0f, 0.1f, 0.1f, 0.1f, -1},
        {"-31.5 truncates to -31", 3.0f, 0.15f, 3.15f, 0.15f, -31},
        {"29.25 truncates to 29", -3.0f, 0.075f, -2.925f, 0.075f, 29},
        {"exactly 11 goes on", 11.0f, 0.1f, 11.1f, 0.1f, -111},
        {"past 11 turns", 11.05f, 0.1f, 10.95f, -0.1f, -109},
        {"exactly -11 goes on", -11.0f, -0.1f, -11.1f, -0.1f, 111},
        {"past -11 turns", -11.05f, -0.1f, -10.95f, 0.1f, 109},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        float Pos = Case.Pos;
        float Step = Case.Step;
        EXPECT_EQ(StepSweep(Pos, Step), Case.Position);
        EXPECT_EQ(Pos, Case.NewPos);
        EXPECT_EQ(Step, Case.NewStep);
    }
}

} // namespace
} // namespace tonvale
