#include "ui/tuning/history_actions.h"

#include "ui/tuning/tuning_history.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

namespace tonvale {

namespace {

enum class EWay { Undo, Redo };

// The verb alone while there is no step, else the verb and the step's name.
void FollowStep(QAction& Action, EWay Way, const QString& Step, bool Can) {
    const bool Back = Way == EWay::Undo;
    if (Step.isEmpty())
        Action.setText(Back ? THistoryActions::tr("Undo") : THistoryActions::tr("Redo"));
    else
        Action.setText(Back ? THistoryActions::tr("Undo %1").arg(Step)
                            : THistoryActions::tr("Redo %1").arg(Step));
    Action.setEnabled(Can);
}

} // namespace

THistoryActions::THistoryActions(QWidget& Window, TTuningHistory& History)
    : QObject(&Window), acUndo(new QAction(&Window)), acRedo(new QAction(&Window)) {
    acUndo->setObjectName(QStringLiteral("acUndo"));
    acUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    acRedo->setObjectName(QStringLiteral("acRedo"));
    acRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    Window.addAction(acUndo);
    Window.addAction(acRedo);

    // An action under way is the next to undo, and leaves nothing to redo.
    QUndoStack& Stack = History.Stack();
    const auto Follow = [this, &Stack, &History] {
        const QString Open = History.OpenStep();
        if (!Open.isEmpty()) {
            FollowStep(*acUndo, EWay::Undo, Open, true);
            FollowStep(*acRedo, EWay::Redo, {}, false);
            return;
        }
        FollowStep(*acUndo, EWay::Undo, Stack.undoText(), Stack.canUndo());
        FollowStep(*acRedo, EWay::Redo, Stack.redoText(), Stack.canRedo());
    };
    connect(&Stack, &QUndoStack::indexChanged, this, Follow);
    connect(&History, &TTuningHistory::OpenStepChanged, this, Follow);
    Follow();
    connect(acUndo, &QAction::triggered, this, [&History] { History.Undo(); });
    connect(acRedo, &QAction::triggered, this, [&History] { History.Redo(); });
}

} // namespace tonvale
