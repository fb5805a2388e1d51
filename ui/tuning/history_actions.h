#pragma once

// "Undo ..." and "Redo ...", for the main window's context menu: named with
// the step they take back or do again ("Undo Flat", "Redo 1 kHz slider"),
// and disabled when there is none. Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
// redo, on every system alike.

#include <QObject>

class QAction;
class QWidget;

namespace tonvale {

class TTuningHistory;

class THistoryActions final : public QObject {
    Q_OBJECT

public:
    // Adds both actions to Window.
    THistoryActions(QWidget& Window, TTuningHistory& History);

    QAction* const acUndo;
    QAction* const acRedo;
};

} // namespace tonvale
