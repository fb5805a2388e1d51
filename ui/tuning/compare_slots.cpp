#include "ui/tuning/compare_slots.h"

namespace tonvale {

TCompareSlots::TCompareSlots(TTuningModel& Model, QObject* Parent)
    : QObject(Parent), FModel(Model) {}

void TCompareSlots::SetState(const TCompareState& State) {
    if (State == FState)
        return;
    FState = State;
    emit Changed();
}

// Which slot plays is told before its bands go out, so that whatever shows
// it is right while they do.
void TCompareSlots::Switch() {
    const TBandTenths Leaving = FModel.AllTenths();
    const TBandTenths Coming = FState.Waiting.value_or(Leaving);
    SetState({Waiting(), Leaving});
    FModel.SetAllTenths(Coming);
}

void TCompareSlots::CopyToWaiting() {
    SetState({FState.Playing, FModel.AllTenths()});
}

QString SlotName(ESlot Slot) {
    return Slot == ESlot::A ? QStringLiteral("A") : QStringLiteral("B");
}

QString PlayingText(ESlot Slot) {
    return TCompareSlots::tr("Setting %1 playing").arg(SlotName(Slot));
}

} // namespace tonvale
