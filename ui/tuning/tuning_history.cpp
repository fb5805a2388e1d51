#include "ui/tuning/tuning_history.h"

#include <QElapsedTimer>
#include <QUndoStack>

namespace tonvale {

// A step between two states. Pushing it redoes it, which finds the state
// already there and changes nothing.
class TTuningHistory::TStep final : public QUndoCommand {
public:
    TStep(TTuningHistory& History, const QString& Text, int Run, bool JoinsRun,
          const TTuningState& Before, const TTuningState& After)
        : QUndoCommand(Text), FHistory(History), FRun(Run), FJoinsRun(JoinsRun), FBefore(Before),
          FAfter(After) {}

    void undo() override { FHistory.Restore(FBefore); }
    void redo() override { FHistory.Restore(FAfter); }
    int id() const override { return FRun == 0 ? -1 : FRun; }

    bool mergeWith(const QUndoCommand* Other) override {
        const auto* Next = static_cast<const TStep*>(Other);
        if (!Next->FJoinsRun)
            return false;
        FAfter = Next->FAfter;
        setObsolete(FAfter == FBefore); // a run that came back where it began
        return true;
    }

private:
    TTuningHistory& FHistory;
    const int FRun;
    const bool FJoinsRun;
    const TTuningState FBefore;
    TTuningState FAfter;
};

namespace {

TTuningHistory::TClock SteadyClock() {
    return [Timer = [] {
        QElapsedTimer Started;
        Started.start();
        return Started;
    }()] { return Timer.elapsed(); };
}

} // namespace

TTuningHistory::TTuningHistory(TTuningModel& Model, TCompareSlots& Compare, TSettle Settle,
                               QObject* Parent)
    : QObject(Parent), FModel(Model), FCompare(Compare), FStack(new QUndoStack(this)),
      FSettle(std::move(Settle)), FClock(SteadyClock()) {
    FStack->setUndoLimit(KeptSteps);
}

// The stack goes after this object, and clears itself as it goes: nobody
// may hear of it then.
TTuningHistory::~TTuningHistory() {
    FStack->blockSignals(true);
}

TTuningState TTuningHistory::Now() const {
    return {FModel.AllTenths(), FCompare.State()};
}

void TTuningHistory::Restore(const TTuningState& State) {
    FCompare.SetState(State.Compare);
    FModel.SetAllTenths(State.Gains);
}

void TTuningHistory::Begin(const QString& Text, int Run) {
    if (FDepth++ > 0)
        return;
    FText = Text;
    FRun = Run;
    FBefore = Now();
    emit OpenStepChanged();
}

void TTuningHistory::End() {
    if (FDepth == 0 || --FDepth > 0)
        return;
    const TTuningState After = Now();
    const std::int64_t Time = FClock();
    const bool JoinsRun =
        FRun != 0 && FRunOpen && FRun == FLastRun && Time - FLastRunTime < RunPause;
    FRunOpen = FRun != 0;
    FLastRun = FRun;
    FLastRunTime = Time;
    if (After != FBefore)
        FStack->push(new TStep(*this, FText, FRun, JoinsRun, FBefore, After));
    emit OpenStepChanged();
}

void TTuningHistory::Step(const QString& Text, const std::function<void()>& Change) {
    Begin(Text);
    Change();
    End();
}

void TTuningHistory::StepOfItsOwn(const QString& Text, const std::function<void()>& Change) {
    Settle();
    Step(Text, Change);
}

void TTuningHistory::ApplyGains(const QString& Text, const TBandTenths& Gains) {
    StepOfItsOwn(Text, [&] { FModel.SetAllTenths(Gains); });
}

// The sweep's stop ends its step; an action left open (a drag whose release
// never came) ends too.
void TTuningHistory::Settle() {
    if (FSettle)
        FSettle();
    while (FDepth > 0)
        End();
    EndRun();
}

void TTuningHistory::Undo() {
    Settle();
    FStack->undo();
}

void TTuningHistory::Redo() {
    Settle();
    FStack->redo();
}

} // namespace tonvale
