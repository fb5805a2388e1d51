#pragma once

// The last gains: what the bands were at the last exit, kept as a preset
// file in the settings folder, after a change at most once a second and at
// exit, through the one checked writer. "Restore last gains" loads them as a
// preset; the checkable "Start with the last gains" (off until ticked) makes
// every start send them in its start-up, unless the command line names gains
// of its own. For a named board all of it is the board's own, kept in its
// record (board_book.h) with its mute; the file is the unnamed board's.

#include "ui/presets/preset_file.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QTimer;
class QWidget;

namespace tonvale {

class TTuningModel;

// Where they are kept: last-gains.txt in the program's settings folder.
QString LastGainsPath();
// Whether the start sends them; off without settings.
bool StartsWithLastGains();
// The kept gains for the start, when it sends them; nullopt when it does
// not or they cannot be read, which standard error then says.
std::optional<TPresetGains> LastGainsForStart();
// The command line named gains of its own (Option is "--preset" or "--fit",
// Path its file): when the start would have sent the last gains, one line
// of the log (category tonvale.start, on standard error) says that it does
// not.
void SayLastGainsPassedOver(const QString& Option, const QString& Path);

class TLastGains final : public QObject {
    Q_OBJECT

public:
    inline static constexpr int WriteDelay = 1000; // ms, between two writes at most once

    using TRestore = std::function<void(const QString& Path)>;
    using TRestoreGains = std::function<void(const TPresetGains& Gains)>;

    // Adds both actions to Window; Restore loads the kept file as a preset,
    // RestoreGains a named board's kept gains.
    TLastGains(QWidget& Window, const TTuningModel& Tuning, TRestore Restore,
               TRestoreGains RestoreGains);

    // The board whose state is kept from now on; empty for the unnamed one.
    void SetBoard(const QString& Board);

    // Writes the gains now if they changed since the last write (the window
    // calls it as it closes); false when the write failed, which standard
    // error says.
    bool WriteNow();

    QAction* const acRestore;
    QAction* const acStartWithLast;

private:
    void Changed();
    bool WriteBoard();

    const TTuningModel& FTuning;
    QString FBoard;
    QTimer* const FDelay;
    bool FWaiting = false;
    QString FLastFault; // said once until it changes
};

} // namespace tonvale
