#pragma once

// Keeps what the program remembers (the last port) apart from the user's
// own settings: an INI file in a folder of this process's own, on every
// system, removed when the process ends; and the runtime folder likewise.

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

// The runtime folder, where a window listens for a second start of the
// program, as a private folder of this process's own: windows of tests that
// run at the same time never find each other, nor a real one of the user's.
inline QString UseScratchRuntime() {
    static QTemporaryDir Folder; // made for the owner alone (0700)
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folder.path()));
    return Folder.path();
}

} // namespace tonvale::testing
