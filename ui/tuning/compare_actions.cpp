#include "ui/tuning/compare_actions.h"

#include "ui/tuning/compare_slots.h"
#include "ui/tuning/tuning_history.h"

#include <QAction>
#include <QWidget>

namespace tonvale {

TCompareActions::TCompareActions(QWidget& Window, TCompareSlots& Compare, TTuningHistory& History,
                                 QList<QWidget*> Described)
    : QObject(&Window), acCompare(new QAction(tr("Compare A/B"), &Window)),
      acCopySlot(new QAction(&Window)), FCompare(Compare), FDescribed(std::move(Described)) {
    acCompare->setObjectName(QStringLiteral("acCompare"));
    acCompare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    acCompare->setCheckable(true);
    acCopySlot->setObjectName(QStringLiteral("acCopySlot"));
    acCopySlot->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    Window.addAction(acCompare);
    Window.addAction(acCopySlot);
    // The check mark is the slot's, not a toggle of the user's: it follows.
    connect(acCompare, &QAction::triggered, this, [this, &History] {
        History.StepOfItsOwn(tr("Switch to %1").arg(SlotName(FCompare.Waiting())),
                             [this] { FCompare.Switch(); });
        Follow();
    });
    connect(acCopySlot, &QAction::triggered, this, [this, &History] {
        History.StepOfItsOwn(acCopySlot->text(), [this] { FCompare.CopyToWaiting(); });
    });
    connect(&Compare, &TCompareSlots::Changed, this, &TCompareActions::Follow);
    Follow();
}

void TCompareActions::Follow() {
    const QString Playing = SlotName(FCompare.Playing());
    acCompare->setChecked(FCompare.Playing() == ESlot::B);
    acCopySlot->setText(tr("Copy %1 to %2").arg(Playing, SlotName(FCompare.Waiting())));
    const QString Description =
        FCompare.State().Waiting ? PlayingText(FCompare.Playing()) : QString();
    for (QWidget* Control : FDescribed)
        Control->setAccessibleDescription(Description);
}

} // namespace tonvale
