#include "ui/presets/preset_folder.h"

#include "ui/files/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tonvale {

namespace {

const QString FolderKey = QStringLiteral("PresetFolder");

} // namespace

QString PresetDialogFolder(const QString& StartFile) {
    if (!StartFile.isEmpty())
        return QFileInfo(StartFile).absolutePath();
    if (const QString Last = LastPresetFolder(); !Last.isEmpty())
        return Last;
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(Documents).isDir() ? Documents : QDir::homePath();
}

QString LastPresetFolder() {
    const auto Settings = OpenUserSettings();
    const QString Folder = Settings ? Settings->value(FolderKey).toString() : QString();
    return !Folder.isEmpty() && QFileInfo(Folder).isDir() ? Folder : QString();
}

void RememberPresetFolder(const QString& Folder) {
    if (const auto Settings = OpenUserSettings())
        Settings->setValue(FolderKey, Folder);
}

} // namespace tonvale
