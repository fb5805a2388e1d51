#include "ui/presets/recent_presets.h"

#include "ui/files/user_files.h"
#include "ui/files/user_settings.h"
#include "ui/widgets/shown_text.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace tonvale {

namespace {

const QString RecentKey = QStringLiteral("RecentPresets");

// Ctrl+1 for the newest, in every language.
QKeySequence RecentKeys(int Index) {
    return QKeySequence(Qt::CTRL | (Qt::Key_1 + Index));
}

// The same file, however the path was written.
QString Canonical(const QString& Path) {
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

} // namespace

QStringList WithNewest(QStringList Files, const QString& Path) {
    const QString File = Canonical(Path);
    Files.removeAll(File);
    Files.prepend(File);
    while (Files.size() > KeptRecentPresets)
        Files.removeLast();
    return Files;
}

QStringList RecentPresets() {
    const auto Settings = OpenUserSettings();
    if (!Settings)
        return {};
    QStringList Files = Settings->value(RecentKey).toStringList();
    Files.removeAll(QString());
    return Files.mid(0, KeptRecentPresets);
}

void RememberRecentPreset(const QString& Path) {
    if (const auto Settings = OpenUserSettings())
        Settings->setValue(RecentKey, WithNewest(RecentPresets(), Path));
}

void ForgetRecentPresets(const QStringList& Gone) {
    QStringList Files = RecentPresets();
    for (const QString& File : Gone)
        Files.removeAll(File);
    if (const auto Settings = OpenUserSettings())
        Settings->setValue(RecentKey, Files);
}

TRecentPresets::TRecentPresets(QWidget& Window, TLoad Load)
    : QObject(&Window), acRecent(new QAction(tr("Recent presets"), &Window)),
      acRemoveMissing(new QAction(tr("Remove missing files"), &Window)), FMenu(new QMenu(&Window)),
      FLoad(std::move(Load)) {
    acRecent->setObjectName(QStringLiteral("acRecent"));
    acRecent->setMenu(FMenu);
    Window.addAction(acRecent);
    acRemoveMissing->setObjectName(QStringLiteral("acRemoveMissing"));
    connect(acRemoveMissing, &QAction::triggered, this, [this] {
        QStringList Gone;
        for (const QString& File : FFiles)
            if (!IsRegularFile(File)) // a folder or a FIFO is as good as gone
                Gone << File;
        ForgetRecentPresets(Gone);
        Refresh();
    });
    // The keys work with the menu closed: shortcuts of the window's own,
    // shown in the menu beside each entry.
    for (int Index = 0; Index < KeptRecentPresets; ++Index) {
        auto* Key = new QShortcut(RecentKeys(Index), &Window);
        connect(Key, &QShortcut::activated, this, [this, Index] { Open(Index); });
    }
    // A file may go or come back while the menu is closed.
    connect(FMenu, &QMenu::aboutToShow, this, &TRecentPresets::Refresh);
    Refresh();
}

void TRecentPresets::Refresh() {
    FFiles = RecentPresets();
    FMenu->clear();
    bool AnyMissing = false;
    for (int Index = 0; Index < FFiles.size(); ++Index) {
        const QString& File = FFiles.at(Index);
        // As the loader judges it: a folder or a FIFO cannot be loaded.
        const bool There = IsRegularFile(File);
        AnyMissing = AnyMissing || !There;
        QAction* Entry = FMenu->addAction(
            QStringLiteral("%1\t%2").arg(Escaped(QFileInfo(File).fileName()),
                                         RecentKeys(Index).toString(QKeySequence::NativeText)));
        Entry->setToolTip(ShownPath(File));
        Entry->setStatusTip(ShownPath(File));
        Entry->setEnabled(There);
        // After the menu is done with the entry: opening rebuilds the menu.
        connect(Entry, &QAction::triggered, this, [this, Index] {
            QMetaObject::invokeMethod(
                this, [this, Index] { Open(Index); }, Qt::QueuedConnection);
        });
    }
    if (!FFiles.isEmpty()) {
        FMenu->addSeparator();
        FMenu->addAction(acRemoveMissing);
    }
    acRemoveMissing->setEnabled(AnyMissing);
    acRecent->setEnabled(!FFiles.isEmpty());
}

QList<QAction*> TRecentPresets::Entries() const {
    QList<QAction*> Listed = FMenu->actions();
    return Listed.mid(0, FFiles.size());
}

// A key for a file that has gone gets the load's own box, which says why.
void TRecentPresets::Open(int Index) {
    if (Index < FFiles.size())
        FLoad(FFiles.at(Index));
}

} // namespace tonvale
