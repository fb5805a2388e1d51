#pragma once

// Where the window that holds a device is found by a second start, and who may
// reach it: on POSIX a socket in the user's runtime folder (XDG_RUNTIME_DIR,
// a folder of the user's that nobody else may enter), on Windows a pipe
// named for the user. One file per system, picked by the build.

#include <QString>

#include <cstdint>
#include <optional>

namespace tonvale {

// The server name for Device (HandOverDevice), or nullopt and Why where
// there is no safe place.
std::optional<QString> HandOverName(const QString& Device, QString& Why);

// Makes Name free for a new server: nothing is there, or a socket of this
// user's that nobody answers on (a window that was killed left it), which is
// removed. Anything else is left alone: false, and Why.
bool FreeHandOverPlace(const QString& Name, QString& Why);

// Whether the process at the other end of a connected socket runs as this
// user (where the system tells; the pipe's access already ensures it).
bool PeerIsThisUser(qintptr Descriptor);

} // namespace tonvale
