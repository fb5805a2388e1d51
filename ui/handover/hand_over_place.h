#pragma once

// Where the window that holds a device is found by a second start, and who may
// reach it: on POSIX a socket in the user's runtime folder (XDG_RUNTIME_DIR,
// a folder of the user's that nobody else may enter), on Windows a pipe
// named for the user. One file per system, picked by the build.

#include "device/result.h"

#include <QString>

#include <cstdint>

namespace tonvale {

// The server name of a device's window.
struct THandOverName {
    QString Name;
};

// The server name for Device (HandOverDevice), or why there is no safe place.
TResult<THandOverName, QString> HandOverName(const QString& Device);

// Makes Name free for a new server: nothing is there, or a socket of this
// user's that nobody answers on (a window that was killed left it), which is
// removed. Anything else is left alone, and the result says why.
TResult<void, QString> FreeHandOverPlace(const QString& Name);

// Whether the process at the other end of a connected socket runs as this
// user (where the system tells; the pipe's access already ensures it).
bool PeerIsThisUser(qintptr Descriptor);

} // namespace tonvale
