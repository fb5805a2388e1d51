#pragma once

// "Recent presets": the eight preset files loaded or saved last, newest
// first, in a submenu of the main window's context menu and on Ctrl+1 to
// Ctrl+8. A file that has gone stays listed, greyed, until the user removes
// it. The list is kept in the settings beside the last port, so it outlives
// the run.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tonvale {

inline constexpr int KeptRecentPresets = 8;

// Path first, once, and no more than KeptRecentPresets in all.
QStringList WithNewest(QStringList Files, const QString& Path);

// As kept in the settings; empty without settings.
QStringList RecentPresets();
void RememberRecentPreset(const QString& Path);
void ForgetRecentPresets(const QStringList& Gone);

class TRecentPresets final : public QObject {
    Q_OBJECT

public:
    using TLoad = std::function<void(const QString& Path)>;

    // acRecent goes into Window's menu; Load opens an entry.
    TRecentPresets(QWidget& Window, TLoad Load);

    // The list as the menu shows it now, after a load or a save changed it.
    void Refresh();

    QAction* const acRecent;
    // The entries, one for each listed file, in the menu's order.
    QList<QAction*> Entries() const;
    // "Remove missing files", at the end of the menu.
    QAction* const acRemoveMissing;

private:
    void Open(int Index);

    QMenu* const FMenu;
    TLoad FLoad;
    QStringList FFiles;
};

} // namespace tonvale
