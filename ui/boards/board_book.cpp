#include "ui/boards/board_book.h"

#include "ui/files/user_files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QObject>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcBoards, "tonvale.boards", QtInfoMsg)

namespace tonvale {
namespace {

constexpr int BookVersion = 1;
// A book of a few hundred boards is far below this.
constexpr qint64 MaxBookSize = 1024 * 1024;

const QString VersionKey = QStringLiteral("version");
const QString BoardsKey = QStringLiteral("boards");

template <typename Book> auto* FindIn(Book& Self, const QString& Name) {
    for (auto& Board : Self.Boards)
        if (SameBoardName(Board.Name, Name))
            return &Board;
    return static_cast<decltype(&Self.Boards.front())>(nullptr);
}

template <typename Book> auto* OfIdentityIn(Book& Self, const QString& Identity) {
    for (auto& Board : Self.Boards)
        if (Board.Identity == Identity)
            return &Board;
    return static_cast<decltype(&Self.Boards.front())>(nullptr);
}

// A whole record whose name and identity no board of Book has yet, or why
// it is skipped.
TResult<TBoardRecord, QString> KeptBoard(const TBoardBook& Book, const QJsonValue& Value) {
    if (!Value.isObject())
        return QObject::tr("not a JSON object");
    auto Board = DecodeBoard(Value.toObject());
    if (Board && Book.Find(Board.Value().Name) != nullptr)
        return QObject::tr("the name %1 is there twice").arg(Board.Value().Name);
    if (Board && Book.OfIdentity(Board.Value().Identity) != nullptr)
        return QObject::tr("%1 has the identity of another board").arg(Board.Value().Name);
    return Board;
}

} // namespace

QString BoardBookPath() {
    const QString Given = qEnvironmentVariable("TONVALE_BOARDS");
    if (!Given.isEmpty())
        return Given;
    const QString Config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(Config).filePath(QStringLiteral("tonvale/boards.json"));
}

TSaveResult ChangeBoard(const QString& Name, const std::function<void(TBoardRecord&)>& Change) {
    TBoardBook Book = TBoardBook::Load();
    TBoardRecord* Board = Book.Find(Name);
    if (Board == nullptr)
        return QObject::tr("no board is named %1 any more").arg(Name);
    Change(*Board);
    return Book.Save();
}

TBoardBook TBoardBook::Load() {
    const QString Path = BoardBookPath();
    TBoardBook Book;
    if (!QFileInfo::exists(Path))
        return Book;
    const TFileRead Read = ReadRegularFile(Path, MaxBookSize);
    if (Read.Fault != EReadFault::None) {
        Book.Unreadable =
            QObject::tr("the board records in %1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(Path),
                     Read.Fault == EReadFault::TooLarge ? QObject::tr("larger than 1 MiB")
                     : Read.Reason.isEmpty()            ? QObject::tr("not a regular file")
                                                        : Read.Reason);
        qCWarning(lcBoards).noquote() << Book.Unreadable;
        return Book;
    }
    QStringList Skipped;
    Book = FromBytes(Read.Bytes, Skipped);
    if (!Book.Unreadable.isEmpty())
        Book.Unreadable =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(Path), Book.Unreadable);
    for (const QString& Why : Skipped)
        qCWarning(lcBoards).noquote() << QObject::tr("a board record in %1 was skipped: %2")
                                             .arg(QDir::toNativeSeparators(Path), Why);
    if (!Book.Unreadable.isEmpty())
        qCWarning(lcBoards).noquote() << Book.Unreadable;
    return Book;
}

TBoardBook TBoardBook::FromBytes(const QByteArray& Bytes, QStringList& Skipped) {
    TBoardBook Book;
    QJsonParseError Error{};
    const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
    const QJsonObject Top = Document.object();
    if (Error.error != QJsonParseError::NoError || !Document.isObject() ||
        Top.value(VersionKey).toInt(-1) != BookVersion || !Top.value(BoardsKey).isArray()) {
        Book.Unreadable = QObject::tr("not a board book of version %1").arg(BookVersion);
        return Book;
    }
    for (const QJsonValue& Value : Top.value(BoardsKey).toArray()) {
        auto Board = KeptBoard(Book, Value);
        if (Board) {
            Book.Boards.push_back(std::move(Board).Value());
            continue;
        }
        Skipped << Board.Error();
        Book.FSkipped.append(Value);
    }
    return Book;
}

QByteArray TBoardBook::ToBytes() const {
    QJsonArray Records = FSkipped;
    for (const TBoardRecord& Board : Boards)
        Records.append(EncodeBoard(Board));
    return QJsonDocument(QJsonObject{{VersionKey, BookVersion}, {BoardsKey, Records}})
        .toJson(QJsonDocument::Indented);
}

TSaveResult TBoardBook::Save() const {
    if (!Unreadable.isEmpty())
        return QObject::tr("%1; not writing over it").arg(Unreadable);
    const QString Path = BoardBookPath();
    QDir().mkpath(QFileInfo(Path).absolutePath());
    return SaveFileAtomically(Path, ToBytes());
}

TBoardRecord* TBoardBook::Find(const QString& Name) & {
    return FindIn(*this, Name);
}

const TBoardRecord* TBoardBook::Find(const QString& Name) const& {
    return FindIn(*this, Name);
}

TBoardRecord* TBoardBook::OfIdentity(const QString& Identity) & {
    return OfIdentityIn(*this, Identity);
}

const TBoardRecord* TBoardBook::OfIdentity(const QString& Identity) const& {
    return OfIdentityIn(*this, Identity);
}

bool TBoardBook::Forget(const QString& Name) {
    const auto Before = Boards.size();
    std::erase_if(Boards,
                  [&](const TBoardRecord& Board) { return SameBoardName(Board.Name, Name); });
    return Boards.size() != Before;
}

QString TBoardBook::KnownNames() const {
    QStringList Names;
    for (const TBoardRecord& Board : Boards)
        Names << Board.Name;
    return Names.isEmpty() ? QObject::tr("none") : Names.join(QStringLiteral(", "));
}

} // namespace tonvale
