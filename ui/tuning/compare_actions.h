#pragma once

// "Compare A/B" (Ctrl+B) and "Copy A to B" / "Copy B to A" (Ctrl+Shift+B),
// for the main window's context menu. Compare is checked while B plays, the
// copy entry is named for the slot playing, and the sliders' screen-reader
// description says which plays once a comparison has begun. A switch and a
// copy are steps of the history.

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace tonvale {

class TCompareSlots;
class TTuningHistory;

class TCompareActions final : public QObject {
    Q_OBJECT

public:
    // Adds both actions to Window; Described are the controls that tell a
    // screen reader which slot plays.
    TCompareActions(QWidget& Window, TCompareSlots& Compare, TTuningHistory& History,
                    QList<QWidget*> Described);

    QAction* const acCompare;
    QAction* const acCopySlot;

private:
    void Follow();

    TCompareSlots& FCompare;
    QList<QWidget*> FDescribed;
};

} // namespace tonvale
