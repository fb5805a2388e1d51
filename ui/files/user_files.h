#pragma once

// The files Tonvale reads and writes itself (presets, and whatever else the
// program keeps), read without ever waiting on something that is not a
// file, and saved so that no failure, full disk or kill costs the old file.
// Every file the program writes goes through SaveFileAtomically; the
// settings' own file is Qt's. Qt Core only.

#include "device/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tonvale {

// Why a file was not read.
enum class EReadFault {
    None,
    Folder,     // the path names a folder
    NotRegular, // a FIFO, a device, a socket: nothing a program keeps
    TooLarge,   // larger than the reader's limit
    System,     // the system's reason is in TFileRead::Reason
};

struct TFileRead {
    QByteArray Bytes; // the whole file when Fault is None
    EReadFault Fault = EReadFault::None;
    QString Reason;
};

// The regular file at Path, when it holds at most MaxSize bytes. Never waits
// on what is not a regular file: a FIFO, a device, or a file swapped for one
// between the check and the open is refused, not read.
TFileRead ReadRegularFile(const QString& Path, qint64 MaxSize);

// Whether ReadRegularFile finds a file it would read at Path: a regular
// file, a link followed; not a folder, a FIFO or a device.
bool IsRegularFile(const QString& Path);

// Whether Path may become a file of the program's: nothing is there or a
// regular file is (a link is followed). Otherwise what is there instead,
// for a message: "is a FIFO".
using TUsableResult = TResult<void, QString>;
TUsableResult AbsentOrRegular(const QString& Path);

// Whether a file was written; when not, the reason for the user.
using TSaveResult = TResult<void, QString>;

// Writes Bytes as the file at Path: to a new file in the same folder that
// takes the old one's place (and permissions) in one step once every byte is
// written and flushed, so a failure leaves the old file as it was. A link at
// Path is followed only where the system's protected-links rule lets this
// user follow it. Removes what earlier saves of the file left behind when a
// kill stopped them. On failure, the reason for the user.
TSaveResult SaveFileAtomically(const QString& Path, QByteArrayView Bytes);

// The reason when the folder may not be written, though the file may.
QString FolderNotWritableReason();

// A folder that only this user may write, for files that live as long as a
// run: on Linux XDG_RUNTIME_DIR, or without it tonvale-<uid> in the system's
// temporary folder (made 0700, and at every call checked to be a folder of
// this user's of mode 0700, no link; otherwise refused with one log line);
// on Windows the user's temporary folder. Empty when there is none.
QString UserRuntimeFolder();

} // namespace tonvale
