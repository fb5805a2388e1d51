#include "ui/tuning/history_actions.h"

#include "ui/tuning/tuning_history.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

namespace tonvale {

namespace {

// Verb alone while there is no step, else the verb and the step's name.
void FollowStep(QAction& Action, const QString& Verb, const QString& Step, bool Can) {
    Action.setText(Step.isEmpty() ? Verb : Verb + QLatin1Char(' ') + Step);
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
            FollowStep(*acUndo, QStringLiteral("Undo"), Open, true);
            FollowStep(*acRedo, QStringLiteral("Redo"), {}, false);
            return;
        }
        FollowStep(*acUndo, QStringLiteral("Undo"), Stack.undoText(), Stack.canUndo());
        FollowStep(*acRedo, QStringLiteral("Redo"), Stack.redoText(), Stack.canRedo());
    };
    connect(&Stack, &QUndoStack::indexChanged, this, Follow);
    connect(&History, &TTuningHistory::OpenStepChanged, this, Follow);
    Follow();
    connect(acUndo, &QAction::triggered, this, [&History] { History.Undo(); });
    connect(acRedo, &QAction::triggered, this, [&History] { History.Redo(); });
}

} // namespace tonvale
