#pragma once

// What the systems do differently for ui/files/user_files.h: one
// implementation per operating system, picked by the build, and the portable
// naming of temporary files in user_files.cpp.

#include "ui/files/user_files.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tonvale {

// The file a save to Path replaces: Path itself, or where a link at Path
// leads when the system would let this user follow it there. Refusal says
// why not.
struct TSaveTarget {
    QString Path;
    QString Refusal; // empty when Path is set
};
TSaveTarget SaveTargetOf(const QString& Path);

// Writes Bytes to a new file in Path's folder and puts it in Path's place in
// one step once every byte is written and flushed, keeping the old file's
// permissions. On any failure Path is left as it was and the new file is
// removed; only a kill in the middle of the last step can leave it, under a
// name from TemporaryNameOf. On failure, the reason. Not named
// ReplaceFile: windows.h makes that ReplaceFileW.
TSaveResult ReplaceWithBytes(const QString& Path, QByteArrayView Bytes);

// Removes what earlier saves to Path left under a temporary name when their
// process has ended, where the file is this user's own; nothing else.
void RemoveLeftoversOf(const QString& Path);

// The file of the user's settings, where they are a file, as Qt would name
// it for the program.
std::optional<QString> UserSettingsFile();

// The portable part, for both implementations.

// The temporary name of a save of the file Name by process Pid: hidden, and
// telling whose it is.
QString TemporaryNameOf(const QString& Name, qint64 Pid);

// The process whose save of Name left Entry behind, when Entry is such a
// temporary name.
std::optional<qint64> SaverOfLeftover(const QString& Name, const QString& Entry);

} // namespace tonvale
