#pragma once

// The user's settings (the port last chosen, and whatever else the program
// remembers): Qt's own INI file under the configuration folder on Linux, the
// registry on Windows. Everything that keeps a setting opens them here.

#include <QSettings>
#include <QString>

#include <memory>

namespace tonvale {

// The most bytes the settings' file may hold; a larger one is not used.
inline constexpr qint64 MaxSettingsSize = 1024 * 1024;

// The settings, or nullptr when they may not be used: a settings path that
// holds anything but a regular file (a FIFO would hang a read for good), or
// a file larger than MaxSettingsSize, is left as it is, the program runs
// without stored settings, and standard error says so once. The file is read
// by descriptor, whatever takes its name meanwhile, and Qt works on a copy
// that is saved back (atomically) when the settings object goes, if changed.
std::unique_ptr<QSettings> OpenUserSettings();

} // namespace tonvale
