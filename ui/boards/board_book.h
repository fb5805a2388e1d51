#pragma once

// The boards the user has named, kept as one JSON file beside the other
// settings (boards.json in the settings folder, or the file that
// $TONVALE_BOARDS names: a system-wide copy for a service), read bounded
// and written through the one checked writer. A record that cannot be read
// is skipped with one log line (category tonvale.boards) and kept as it was
// when the book is saved again.

#include "ui/boards/board_record.h"
#include "ui/files/user_files.h"

#include <QJsonArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tonvale {

// Where the book is read and written.
QString BoardBookPath();

class TBoardBook;
// Loads the book, lets Change change the board Name and saves it; when it
// is not saved, why not (no such board, or the save's reason).
TSaveResult ChangeBoard(const QString& Name, const std::function<void(TBoardRecord&)>& Change);

class TBoardBook {
public:
    // The book as it is now; an absent file is an empty book.
    static TBoardBook Load();
    // From the bytes of a book file; Skipped gets one sentence per record
    // that is not read.
    static TBoardBook FromBytes(const QByteArray& Bytes, QStringList& Skipped);
    QByteArray ToBytes() const;

    // When not saved, why not, for the user.
    TSaveResult Save() const;

    // Pointers into the book: never asked of a book that is about to go.
    TBoardRecord* Find(const QString& Name) &;
    const TBoardRecord* Find(const QString& Name) const&;
    const TBoardRecord* Find(const QString& Name) const&& = delete;
    TBoardRecord* OfIdentity(const QString& Identity) &;
    const TBoardRecord* OfIdentity(const QString& Identity) const&;
    const TBoardRecord* OfIdentity(const QString& Identity) const&& = delete;
    // Removes the board; false when none has the name.
    bool Forget(const QString& Name);
    // "Kitchen, Desk", or "none" when the book is empty: what an error names.
    QString KnownNames() const;

    std::vector<TBoardRecord> Boards;
    // Why the file could not be read at all; a book that was not read is
    // never saved over it.
    QString Unreadable;

private:
    QJsonArray FSkipped; // records not read, written back untouched
};

} // namespace tonvale
