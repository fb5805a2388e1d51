#include "ui/tuning/tuning_model.h"

#include <algorithm>
#include <cmath>

namespace tonvale {

namespace {

int TenthsOfGain(float Gain) {
    return static_cast<int>(std::lround(static_cast<double>(Gain) * TenthsPerDb));
}

} // namespace

TTuningModel::TTuningModel(QObject* Parent) : QObject(Parent) {}

float& TTuningModel::GainOf(std::size_t Band) {
    switch (Band) {
    case 0:
        return FGain1;
    case 1:
        return FGain2;
    default:
        return FGain3;
    }
}

int TTuningModel::Tenths(std::size_t Band) const {
    return TenthsOfGain(Gains().at(Band));
}

TBandTenths TTuningModel::AllTenths() const {
    return {Tenths(0), Tenths(1), Tenths(2)};
}

void TTuningModel::SetTenths(std::size_t Band, int Tenths) {
    if (Band >= BandFrequencies.size())
        return;
    const int Asked = std::clamp(Tenths, -MaxGainTenths, MaxGainTenths);
    const int Kept = std::min(Asked, FMostBoost);
    if (Kept < Asked)
        emit BoostHeld(static_cast<int>(Band), Asked);
    const float Gain = GainOfTenths(Kept);
    float& Field = GainOf(Band);
    if (Field == Gain)
        return;
    Field = Gain;
    emit GainChanged(static_cast<int>(Band));
}

void TTuningModel::SetMostBoost(int Tenths) {
    FMostBoost = std::clamp(Tenths, 0, MaxGainTenths);
    SetAllTenths(AllTenths()); // a band above it is held there now
}

void TTuningModel::SetAllTenths(const TBandTenths& Tenths) {
    for (std::size_t Band = 0; Band < Tenths.size(); ++Band)
        SetTenths(Band, Tenths[Band]);
}

void TTuningModel::SetMuted(bool Muted) {
    if (Muted == FMuted)
        return;
    FMuted = Muted;
    emit MuteChanged(Muted);
}

} // namespace tonvale
