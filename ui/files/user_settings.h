#pragma once

// The user's settings (the port last chosen, and whatever else the program
// remembers): Qt's own INI file under the configuration folder on Linux, the
// registry on Windows. Everything that keeps a setting opens them here.

#include <QSettings>
#include <QString>

#include <memory>

namespace tonvale {

// The settings, or nullptr when they may not be used: a settings path that
// holds anything but a regular file (a FIFO would hang Qt's read for good)
// is never opened, the program runs without stored settings, and standard
// error says so once.
std::unique_ptr<QSettings> OpenUserSettings();

} // namespace tonvale
