// The tuning model: one signal for each band that really changes, in band
// order; gains as the filters take them; the range held at its ends.

#include "ui/tuning/tuning_model.h"

#include <QSignalSpy>

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tonvale {
namespace {

std::vector<int> ChangedBands(QSignalSpy& Spy) {
    std::vector<int> Bands;
    for (const QList<QVariant>& Arguments : Spy)
        Bands.push_back(Arguments.at(0).toInt());
    Spy.clear();
    return Bands;
}

TEST(TuningModel, SignalsEachBandThatChangesInBandOrder) {
    TTuningModel Tuning;
    QSignalSpy Changes(&Tuning, &TTuningModel::GainChanged);
    struct TCase {
        TBandTenths Set;
        std::vector<int> Changed;
        TBandTenths Held;
    };
    const TCase Cases[] = {
        {{0, 0, 0}, {}, {0, 0, 0}},          {{-35, 0, 120}, {0, 2}, {-35, 0, 120}},
        {{-35, 1, 120}, {1}, {-35, 1, 120}}, {{500, -500, 120}, {0, 1}, {120, -120, 120}},
        {{0, 0, 0}, {0, 1, 2}, {0, 0, 0}},
    };
    for (const TCase& Case : Cases) {
        Tuning.SetAllTenths(Case.Set);
        EXPECT_EQ(ChangedBands(Changes), Case.Changed);
        EXPECT_EQ(Tuning.AllTenths(), Case.Held);
    }
}

// Every step of the range: the nearest float to tenths / 10, 0 without a
// sign, and back to the same tenths.
TEST(TuningModel, HoldsTheFloatNearestToEachTenth) {
    TTuningModel Tuning;
    for (int Tenths = -120; Tenths <= 120; ++Tenths) {
        Tuning.SetTenths(1, Tenths);
        const float Gain = Tuning.Gains()[1];
        EXPECT_EQ(Gain, static_cast<float>(Tenths / 10.0)) << Tenths;
        EXPECT_EQ(Tuning.Tenths(1), Tenths);
    }
    Tuning.SetTenths(1, 0);
    EXPECT_FALSE(std::signbit(Tuning.Gains()[1]));
}

TEST(TuningModel, SignalsMuteOnlyWhenItChanges) {
    TTuningModel Tuning;
    QSignalSpy Changes(&Tuning, &TTuningModel::MuteChanged);
    for (const bool Muted : {false, true, true, false})
        Tuning.SetMuted(Muted);
    ASSERT_EQ(Changes.size(), 2);
    EXPECT_TRUE(Changes.at(0).at(0).toBool());
    EXPECT_FALSE(Changes.at(1).at(0).toBool());
    EXPECT_FALSE(Tuning.Muted());
}

} // namespace
} // namespace tonvale
