#include "ui/presets/last_gains.h"

#include "ui/boards/board_book.h"
#include "ui/files/user_files.h"
#include "ui/files/user_settings.h"
#include "ui/tuning/tuning_model.h"
#include "ui/widgets/shown_text.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cstdio>

Q_LOGGING_CATEGORY(lcStart, "tonvale.start", QtInfoMsg)

namespace tonvale {
namespace {

struct TLastGainsText {
    Q_DECLARE_TR_FUNCTIONS(LastGains)
};

const QString StartKey = QStringLiteral("StartWithLastGains");

void Say(const QString& Text) {
    std::fputs(QStringLiteral("tonvale: %1\n").arg(Text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

QString LastGainsPath() {
    const QString Config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(Config).filePath(QStringLiteral("tonvale/last-gains.txt"));
}

bool StartsWithLastGains() {
    const auto Settings = OpenUserSettings();
    return Settings && Settings->value(StartKey, false).toBool();
}

std::optional<TPresetGains> LastGainsForStart() {
    if (!StartsWithLastGains() || !QFileInfo::exists(LastGainsPath()))
        return std::nullopt;
    const TPresetRead Read = ReadPresetFile(LastGainsPath());
    if (!Read) {
        Say(TLastGainsText::tr("the last gains in %1 were not used: %2")
                .arg(ShownPath(LastGainsPath()), Read.Error().Text()));
        return std::nullopt;
    }
    return Read.Value();
}

void SayLastGainsPassedOver(const QString& Option, const QString& Path) {
    if (!StartsWithLastGains())
        return;
    qCInfo(lcStart).noquote() << QStringLiteral(
                                     "%1 %2 takes the place of the last gains (\"Start with the "
                                     "last gains\" is ticked)")
                                     .arg(Option, QDir::toNativeSeparators(Path));
}

TLastGains::TLastGains(QWidget& Window, const TTuningModel& Tuning, TRestore Restore,
                       TRestoreGains RestoreGains)
    : QObject(&Window), acRestore(new QAction(tr("Restore last gains"), &Window)),
      acStartWithLast(new QAction(tr("Start with the last gains"), &Window)), FTuning(Tuning),
      FDelay(new QTimer(this)) {
    acRestore->setObjectName(QStringLiteral("acRestoreLastGains"));
    acStartWithLast->setObjectName(QStringLiteral("acStartWithLastGains"));
    acStartWithLast->setCheckable(true);
    acStartWithLast->setChecked(StartsWithLastGains());
    Window.addAction(acRestore);
    Window.addAction(acStartWithLast);
    connect(acRestore, &QAction::triggered, this, [this, Restore, RestoreGains] {
        if (FBoard.isEmpty())
            return Restore(LastGainsPath());
        const TBoardBook Book = TBoardBook::Load();
        const TBoardRecord* Board = Book.Find(FBoard);
        if (Board != nullptr && Board->Gains)
            RestoreGains(*Board->Gains);
    });
    connect(acStartWithLast, &QAction::toggled, this, [this](bool On) {
        if (!FBoard.isEmpty()) {
            if (const TSaveResult Kept =
                    ChangeBoard(FBoard, [On](TBoardRecord& Board) { Board.StartWithLast = On; });
                !Kept)
                Say(TLastGainsText::tr("%1's start could not be kept: %2")
                        .arg(FBoard, Kept.Error()));
        } else if (const auto Settings = OpenUserSettings()) {
            Settings->setValue(StartKey, On);
        }
    });
    // The first change starts the delay; the ones during it wait for it.
    FDelay->setSingleShot(true);
    FDelay->setInterval(WriteDelay);
    connect(FDelay, &QTimer::timeout, this, &TLastGains::WriteNow);
    connect(&Tuning, &TTuningModel::GainChanged, this, &TLastGains::Changed);
    connect(&Tuning, &TTuningModel::MuteChanged, this, [this] {
        if (!FBoard.isEmpty())
            Changed();
    });
}

void TLastGains::Changed() {
    FWaiting = true;
    if (!FDelay->isActive())
        FDelay->start();
}

void TLastGains::SetBoard(const QString& Board) {
    if (Board == FBoard)
        return;
    WriteNow(); // what the board before was last sent stays its own
    FBoard = Board;
    const TBoardBook Book = TBoardBook::Load();
    const TBoardRecord* Record = Book.Find(Board);
    const QSignalBlocker Quiet(acStartWithLast);
    acStartWithLast->setChecked(Record != nullptr ? Record->StartWithLast : StartsWithLastGains());
    if (!Board.isEmpty())
        Changed(); // the record learns what the board got on its start
}

bool TLastGains::WriteBoard() {
    const TPresetGains Gains = FTuning.AllTenths();
    const bool Muted = FTuning.Muted();
    const TSaveResult Kept = ChangeBoard(FBoard, [&](TBoardRecord& Board) {
        Board.Gains = Gains;
        Board.Muted = Muted;
    });
    if (!Kept && Kept.Error() != FLastFault)
        Say(TLastGainsText::tr("%1's last gains could not be kept: %2").arg(FBoard, Kept.Error()));
    FLastFault = Kept.Error();
    FWaiting = !Kept;
    return Kept.Ok();
}

bool TLastGains::WriteNow() {
    FDelay->stop();
    if (!FWaiting)
        return true;
    FWaiting = false;
    if (!FBoard.isEmpty())
        return WriteBoard();
    const QString Path = LastGainsPath();
    QDir().mkpath(QFileInfo(Path).absolutePath());
    const TSaveResult Saved = SaveFileAtomically(Path, FormatPreset(FTuning.AllTenths()));
    if (!Saved && Saved.Error() != FLastFault)
        Say(TLastGainsText::tr("the last gains could not be kept in %1: %2")
                .arg(ShownPath(Path), Saved.Error()));
    FLastFault = Saved.Error();
    FWaiting = !Saved; // tried again after the next change, or at exit
    return Saved.Ok();
}

} // namespace tonvale
