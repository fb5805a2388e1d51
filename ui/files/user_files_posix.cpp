// Files on POSIX: descriptors relative to the folder's own, so that a name
// swapped between two calls cannot redirect the second one.

#include "ui/files/user_files_platform.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tonvale {

namespace {

// Enough for any chain of links a person makes; the kernel allows 40.
constexpr int MaxLinks = 40;

QString SystemReason(int Error) {
    return QString::fromLocal8Bit(std::strerror(Error));
}

class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Get() const { return FFd; }
    bool IsOpen() const { return FFd >= 0; }
    // Closes now, for the caller to see the result.
    int Close() { return ::close(std::exchange(FFd, -1)); }

private:
    int FFd;
};

QByteArray Encoded(const QString& Path) {
    return QFile::encodeName(Path);
}

struct TPlace {
    QString Folder;
    QString Name;
};

TPlace PlaceOf(const QString& Path) {
    const QFileInfo Info(Path);
    return {Info.absolutePath(), Info.fileName()};
}

QString KindOf(mode_t Mode) {
    if (S_ISDIR(Mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(Mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(Mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

TFileRead Refused(EReadFault Fault, const QString& Reason = {}) {
    TFileRead Read;
    Read.Fault = Fault;
    Read.Reason = Reason;
    return Read;
}

std::optional<TFileRead> RefusedKind(const struct stat& Info, qint64 MaxSize) {
    if (S_ISDIR(Info.st_mode))
        return Refused(EReadFault::Folder);
    if (!S_ISREG(Info.st_mode))
        return Refused(EReadFault::NotRegular);
    if (Info.st_size > MaxSize)
        return Refused(EReadFault::TooLarge);
    return std::nullopt;
}

// The kernel's protected-links rule (fs.protected_symlinks): in a sticky
// folder that everyone may write, a link is followed only by its owner or
// when the folder's owner made it.
bool MayFollow(const struct stat& Link, const struct stat& Folder) {
    const bool Shared = (Folder.st_mode & S_ISVTX) != 0 && (Folder.st_mode & S_IWOTH) != 0;
    return !Shared || Link.st_uid == ::geteuid() || Link.st_uid == Folder.st_uid;
}

// The file's data to the disk before it takes the old file's place: a full
// disk or a failing device shows here at the latest.
std::optional<QString> WriteAll(int Fd, QByteArrayView Bytes) {
    qsizetype Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t Written = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return SystemReason(Written < 0 ? errno : ENOSPC);
        Done += Written;
    }
    if (::fsync(Fd) != 0)
        return SystemReason(errno);
    return std::nullopt;
}

QString CreateReason(int Error) {
    return Error == EACCES || Error == EPERM ? FolderNotWritableReason() : SystemReason(Error);
}

// The new file, not yet in the folder where the system allows that, so that
// no kill can leave it behind; otherwise under its temporary name.
struct TNewFile {
    int Fd = -1;
    bool Named = false;
    int Error = 0;
};

TNewFile CreateNewFile(int Folder, const QByteArray& Temporary) {
    TNewFile File;
    File.Fd = ::openat(Folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (File.Fd >= 0)
        return File;
    // Not every file system has unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        File.Error = errno;
        return File;
    }
    File.Named = true;
    File.Fd = ::openat(Folder, Temporary.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (File.Fd < 0)
        File.Error = errno;
    return File;
}

// Gives an unnamed file its temporary name, through the descriptor's entry
// in /proc.
bool NameNewFile(int Fd, int Folder, const QByteArray& Temporary) {
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
    return ::linkat(AT_FDCWD, Self.constData(), Folder, Temporary.constData(), AT_SYMLINK_FOLLOW) ==
           0;
}

} // namespace

TFileRead ReadRegularFile(const QString& Path, qint64 MaxSize) {
    const QByteArray Name = Encoded(Path);
    struct stat Before {};
    if (::stat(Name.constData(), &Before) != 0)
        return Refused(EReadFault::System, SystemReason(errno));
    if (const auto Fault = RefusedKind(Before, MaxSize))
        return *Fault;
    // Without blocking, and checked again once open: what the name leads to
    // may have changed since the check.
    const TFd Fd(::open(Name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!Fd.IsOpen())
        return Refused(EReadFault::System, SystemReason(errno));
    struct stat Opened {};
    if (::fstat(Fd.Get(), &Opened) != 0)
        return Refused(EReadFault::System, SystemReason(errno));
    if (const auto Fault = RefusedKind(Opened, MaxSize))
        return *Fault;
    TFileRead Read;
    Read.Bytes.resize(MaxSize + 1);
    qint64 Done = 0;
    while (Done < Read.Bytes.size()) {
        const ssize_t Got = ::read(Fd.Get(), Read.Bytes.data() + Done, Read.Bytes.size() - Done);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return Refused(EReadFault::System, SystemReason(errno));
        if (Got == 0)
            break;
        Done += Got;
    }
    if (Done > MaxSize)
        return Refused(EReadFault::TooLarge);
    Read.Bytes.resize(Done);
    return Read;
}

std::optional<QString> NotAbsentOrRegular(const QString& Path) {
    struct stat Info {};
    if (::stat(Encoded(Path).constData(), &Info) != 0)
        return errno == ENOENT
                   ? std::nullopt
                   : std::optional(QStringLiteral("cannot be checked: ") + SystemReason(errno));
    if (S_ISREG(Info.st_mode))
        return std::nullopt;
    return QStringLiteral("is ") + KindOf(Info.st_mode);
}

TSaveTarget SaveTargetOf(const QString& Path) {
    QString Current = QFileInfo(Path).absoluteFilePath();
    for (int Hop = 0; Hop <= MaxLinks; ++Hop) {
        struct stat Link {};
        if (::lstat(Encoded(Current).constData(), &Link) != 0 || !S_ISLNK(Link.st_mode))
            return {Current, {}}; // a new file, or the file itself
        const TPlace Place = PlaceOf(Current);
        struct stat Folder {};
        if (::stat(Encoded(Place.Folder).constData(), &Folder) != 0)
            return {{}, SystemReason(errno)};
        if (!MayFollow(Link, Folder))
            return {{},
                    QStringLiteral("%1 is a link that another user made in a folder that everyone "
                                   "may write; Tonvale does not save through it")
                        .arg(Current)};
        QByteArray Target(PATH_MAX, '\0');
        const ssize_t Length =
            ::readlink(Encoded(Current).constData(), Target.data(), Target.size());
        if (Length < 0)
            return {{}, SystemReason(errno)};
        Target.truncate(Length);
        const QString Next = QFile::decodeName(Target);
        Current = QFileInfo(Next).isAbsolute() ? Next : Place.Folder + QLatin1Char('/') + Next;
    }
    return {{}, SystemReason(ELOOP)};
}

std::optional<QString> ReplaceWithBytes(const QString& Path, QByteArrayView Bytes) {
    const TPlace Place = PlaceOf(Path);
    const TFd Folder(::open(Encoded(Place.Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!Folder.IsOpen())
        return SystemReason(errno);
    const QByteArray Name = Encoded(Place.Name);
    struct stat Old {};
    const bool Exists = ::fstatat(Folder.Get(), Name.constData(), &Old, AT_SYMLINK_NOFOLLOW) == 0;
    if (Exists && !S_ISREG(Old.st_mode))
        return QStringLiteral("%1 is %2").arg(Path, KindOf(Old.st_mode));

    const QByteArray Temporary = Encoded(TemporaryNameOf(Place.Name, ::getpid()));
    TNewFile Created = CreateNewFile(Folder.Get(), Temporary);
    if (Created.Fd < 0)
        return CreateReason(Created.Error);
    TFd File(Created.Fd);
    bool Named = Created.Named;
    const auto Abandon = [&](const QString& Reason) {
        if (Named)
            ::unlinkat(Folder.Get(), Temporary.constData(), 0);
        return std::optional<QString>(Reason);
    };
    // The old file's permissions, on the new file only.
    if (Exists && ::fchmod(File.Get(), Old.st_mode & 07777) != 0)
        return Abandon(SystemReason(errno));
    if (const auto Fault = WriteAll(File.Get(), Bytes))
        return Abandon(*Fault);
    if (!Named) {
        if (!NameNewFile(File.Get(), Folder.Get(), Temporary))
            return Abandon(SystemReason(errno));
        Named = true;
    }
    if (File.Close() != 0)
        return Abandon(SystemReason(errno));
    // A rename replaces whatever is at the name, a link included, and never
    // writes through it.
    if (::renameat(Folder.Get(), Temporary.constData(), Folder.Get(), Name.constData()) != 0)
        return Abandon(SystemReason(errno));
    // The new entry itself to the disk; the file is in place already, so a
    // failure here changes nothing the user could act on.
    ::fsync(Folder.Get());
    return std::nullopt;
}

std::optional<QString> UserSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tonvale/tonvale.conf");
}

// Qt makes it, or checks that it is this user's alone.
QString UserRuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

void RemoveLeftoversOf(const QString& Path) {
    const TPlace Place = PlaceOf(Path);
    const int FolderFd =
        ::open(Encoded(Place.Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd < 0)
        return;
    DIR* Folder = ::fdopendir(FolderFd);
    if (Folder == nullptr) {
        ::close(FolderFd);
        return;
    }
    while (const dirent* Entry = ::readdir(Folder)) {
        const auto Saver = SaverOfLeftover(Place.Name, QFile::decodeName(Entry->d_name));
        struct stat Info {};
        if (!Saver || ::fstatat(FolderFd, Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(Info.st_mode) || Info.st_uid != ::geteuid())
            continue;
        const bool Ended =
            *Saver == ::getpid() || (::kill(static_cast<pid_t>(*Saver), 0) != 0 && errno == ESRCH);
        if (Ended)
            ::unlinkat(FolderFd, Entry->d_name, 0);
    }
    ::closedir(Folder);
}

} // namespace tonvale
