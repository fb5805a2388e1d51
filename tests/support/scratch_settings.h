#pragma once

// Keeps what the program remembers (the last port) apart from the user's
// own settings: an INI file in a folder of this process's own, on every
// system, removed when the process ends.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace tonvale::testing {

// Call before anything reads or writes settings. Returns the folder, which
// is the configuration folder too (where the settings file is on Linux).
inline QString UseScratchSettings() {
    static QTemporaryDir Folder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Folder.path()));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format Format : {QSettings::IniFormat, QSettings::NativeFormat})
        QSettings::setPath(Format, QSettings::UserScope, Folder.path());
    return Folder.path();
}

} // namespace tonvale::testing
