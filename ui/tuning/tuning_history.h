#pragma once

// Undo and redo of what the sliders show, through Qt's undo stack. One step
// is one user action: what the tuning and the A/B slots went through between
// its Begin and its End. Steps of one run (key presses or wheel turns on one
// slider) merge into one while the run lasts: until another action, another
// control, or a second without a press. An undo or a redo sets the bands one
// after the other, as a loaded preset does; a step that changes nothing is
// not kept.

#include "ui/tuning/compare_slots.h"
#include "ui/tuning/tuning_model.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QUndoStack;

namespace tonvale {

struct TTuningState {
    TBandTenths Gains{};
    TCompareState Compare;
    bool operator==(const TTuningState&) const = default;
};

class TTuningHistory final : public QObject {
    Q_OBJECT

public:
    // Milliseconds from any fixed point; a run ends after a second.
    using TClock = std::function<std::int64_t()>;
    // Ends what moves the bands on its own (the window stops the sweep),
    // before an undo, a redo or a change from outside.
    using TSettle = std::function<void()>;

    inline static constexpr int KeptSteps = 200;
    inline static constexpr std::int64_t RunPause = 1000; // ms

    TTuningHistory(TTuningModel& Model, TCompareSlots& Compare, TSettle Settle, QObject* Parent);
    ~TTuningHistory() override;

    QUndoStack& Stack() const { return *FStack; }

    // An action named Text begins and ends. Run, when not 0, names a run
    // that a step of the same Run right after it joins. Actions inside
    // another (a drag while the sweep runs) belong to the outer one.
    void Begin(const QString& Text, int Run = 0);
    void End();
    // Begin, Change, End: inside an action under way, part of it (Flat
    // while the sweep runs).
    void Step(const QString& Text, const std::function<void()>& Change);
    // A change from outside the sliders (an A/B switch): what is under way
    // ends first, then Change is a step of its own.
    void StepOfItsOwn(const QString& Text, const std::function<void()>& Change);
    // Gains from elsewhere (a preset, a hand-over, typed, a fit) as a step
    // of its own named Text, set band by band as Load preset sets them.
    void ApplyGains(const QString& Text, const TBandTenths& Gains);
    // Another control was used: the next step starts a run of its own.
    void EndRun() { FRunOpen = false; }
    bool Recording() const { return FDepth > 0; }
    // The action under way (the sweep), which an undo ends first; empty
    // when there is none.
    QString OpenStep() const { return Recording() ? FText : QString(); }

    void Undo();
    void Redo();

    void SetClock(TClock Clock) { FClock = std::move(Clock); }

signals:
    void OpenStepChanged();

private:
    TTuningState Now() const;
    void Restore(const TTuningState& State);
    // Stops the sweep, ends an action left open and the run.
    void Settle();

    class TStep;

    TTuningModel& FModel;
    TCompareSlots& FCompare;
    QUndoStack* const FStack;
    TSettle FSettle;
    TClock FClock;
    int FDepth = 0;
    QString FText;
    int FRun = 0;
    TTuningState FBefore;
    bool FRunOpen = false;
    int FLastRun = 0;
    std::int64_t FLastRunTime = 0;
};

} // namespace tonvale
