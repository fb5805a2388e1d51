#pragma once

// Compare A/B: two settings of the three bands, one playing (the tuning
// model holds it) and the other kept here. The first switch copies the
// playing setting into the other slot, so a comparison starts from a copy;
// after that each slot keeps its own edits.

#include "ui/tuning/tuning_model.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tonvale {

enum class ESlot { A, B };

struct TCompareState {
    ESlot Playing = ESlot::A;
    std::optional<TBandTenths> Waiting; // the other slot; none before the first switch
    bool operator==(const TCompareState&) const = default;
};

class TCompareSlots final : public QObject {
    Q_OBJECT

public:
    TCompareSlots(TTuningModel& Model, QObject* Parent);

    ESlot Playing() const { return FState.Playing; }
    ESlot Waiting() const { return FState.Playing == ESlot::A ? ESlot::B : ESlot::A; }
    const TCompareState& State() const { return FState; }
    void SetState(const TCompareState& State);

    // The other slot plays, its bands set one after the other as a loaded
    // preset's are.
    void Switch();
    // The playing setting into the other slot; nothing is sent.
    void CopyToWaiting();

signals:
    void Changed();

private:
    TTuningModel& FModel;
    TCompareState FState;
};

// "A" or "B".
QString SlotName(ESlot Slot);
// "Setting A playing": what the sliders' description and the response window
// say once a comparison has begun.
QString PlayingText(ESlot Slot);

} // namespace tonvale
