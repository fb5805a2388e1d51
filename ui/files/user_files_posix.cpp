// Files on POSIX: descriptors relative to the folder's own, so that a name
// swapped between two calls cannot redirect the second one.

#include "device/platform/posix/posix_safe_path.h"
#include "ui/files/user_files_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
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

struct TFileText {
    Q_DECLARE_TR_FUNCTIONS(UserFiles)
};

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

QString KindOf(mode_t Mode) {
    if (S_ISDIR(Mode))
        return TFileText::tr("a folder");
    if (S_ISFIFO(Mode))
        return TFileText::tr("a FIFO");
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return TFileText::tr("a device");
    if (S_ISSOCK(Mode))
        return TFileText::tr("a socket");
    return TFileText::tr("not a regular file");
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

using platform::posix::SafePlace;

// Path walked folder by folder; a link that another user made in a shared
// folder is not followed, whatever the kernel's own setting.
SafePlace Walked(const QString& Path, bool FollowLast) {
    return platform::posix::WalkSafely(Encoded(QFileInfo(Path).absoluteFilePath()).toStdString(),
                                       FollowLast);
}

// What Tonvale does not do through a refused link (%1).
QString NotRead() {
    return TFileText::tr("%1; Tonvale does not read through it");
}
QString NotSaved() {
    return TFileText::tr("%1; Tonvale does not save through it");
}

// Why a walk stopped, for the user: the system's reason as for any open, or
// the refused link and what Tonvale does not do through it (NotDone, never
// where it leads).
QString WalkRefusal(const SafePlace& Place, const QString& NotDone) {
    if (Place.Error() != 0)
        return SystemReason(Place.Error());
    const QString Link = QFile::decodeName(QByteArray::fromStdString(Place.Stopped()));
    return NotDone.arg(
        TFileText::tr("%1 is a link that another user made in a folder that everyone may write")
            .arg(Link));
}

// The file's data to the disk before it takes the old file's place: a full
// disk or a failing device shows here at the latest.
TSaveResult WriteAll(int Fd, QByteArrayView Bytes) {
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
    return {};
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
    const SafePlace Place = Walked(Path, true);
    if (!Place.Found())
        return Refused(EReadFault::System, WalkRefusal(Place, NotRead()));
    struct stat Before {};
    if (::fstatat(Place.Folder(), Place.Name().c_str(), &Before, AT_SYMLINK_NOFOLLOW) != 0)
        return Refused(EReadFault::System, SystemReason(errno));
    if (const auto Fault = RefusedKind(Before, MaxSize))
        return *Fault;
    // Without blocking and without a link, and checked again once open: what
    // the name leads to may have changed since the check.
    const TFd Fd(::openat(Place.Folder(), Place.Name().c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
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

TUsableResult AbsentOrRegular(const QString& Path) {
    const SafePlace Place = Walked(Path, true);
    if (!Place.Found())
        return Place.Error() == ENOENT
                   ? TUsableResult()
                   : TUsableResult(
                         TFileText::tr("cannot be checked: %1").arg(WalkRefusal(Place, NotRead())));
    struct stat Info {};
    if (::fstatat(Place.Folder(), Place.Name().c_str(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT
                   ? TUsableResult()
                   : TUsableResult(TFileText::tr("cannot be checked: %1").arg(SystemReason(errno)));
    if (S_ISREG(Info.st_mode))
        return {};
    return TFileText::tr("is %1").arg(KindOf(Info.st_mode));
}

// Every folder of the path and the last link too, each where the rule
// allows it; ReplaceWithBytes walks the folders again by the same rule.
TSaveTarget SaveTargetOf(const QString& Path) {
    const SafePlace Place = Walked(Path, true);
    if (!Place.Found())
        return {{}, WalkRefusal(Place, NotSaved())};
    return {QFile::decodeName(QByteArray::fromStdString(Place.Path())), {}};
}

TSaveResult ReplaceWithBytes(const QString& Path, QByteArrayView Bytes) {
    const SafePlace Place = Walked(Path, false);
    if (!Place.Found())
        return WalkRefusal(Place, NotSaved());
    const TFd Folder(::openat(Place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!Folder.IsOpen())
        return SystemReason(errno);
    const QByteArray Name = QByteArray::fromStdString(Place.Name());
    struct stat Old {};
    const bool Exists = ::fstatat(Folder.Get(), Name.constData(), &Old, AT_SYMLINK_NOFOLLOW) == 0;
    if (Exists && !S_ISREG(Old.st_mode))
        return TFileText::tr("%1 is %2").arg(Path, KindOf(Old.st_mode));

    const QByteArray Temporary = Encoded(TemporaryNameOf(QFile::decodeName(Name), ::getpid()));
    TNewFile Created = CreateNewFile(Folder.Get(), Temporary);
    if (Created.Fd < 0)
        return CreateReason(Created.Error);
    TFd File(Created.Fd);
    bool Named = Created.Named;
    const auto Abandon = [&](const QString& Reason) {
        if (Named)
            ::unlinkat(Folder.Get(), Temporary.constData(), 0);
        return TSaveResult(Reason);
    };
    // The old file's permissions, on the new file only.
    if (Exists && ::fchmod(File.Get(), Old.st_mode & 07777) != 0)
        return Abandon(SystemReason(errno));
    if (const TSaveResult Written = WriteAll(File.Get(), Bytes); !Written)
        return Abandon(Written.Error());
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
    return {};
}

std::optional<QString> UserSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tonvale/tonvale.conf");
}

namespace {

Q_LOGGING_CATEGORY(lcFiles, "tonvale.files", QtInfoMsg)

// Why Path is no folder of this user's alone: made 0700 when absent, and then
// a folder (no link), this user's and of mode 0700 exactly; empty when it is.
QString NotPrivateFolder(const QString& Path) {
    const SafePlace Place = Walked(Path, false);
    if (!Place.Found())
        return WalkRefusal(Place,
                           TFileText::tr("%1; Tonvale does not keep a runtime folder through it"));
    if (::mkdirat(Place.Folder(), Place.Name().c_str(), 0700) != 0 && errno != EEXIST)
        return SystemReason(errno);
    struct stat Info {};
    if (::fstatat(Place.Folder(), Place.Name().c_str(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
        return SystemReason(errno);
    if (!S_ISDIR(Info.st_mode))
        return TFileText::tr("is %1, not a folder").arg(KindOf(Info.st_mode));
    if (Info.st_uid != ::geteuid())
        return TFileText::tr("belongs to another user");
    if ((Info.st_mode & 07777) != 0700)
        return TFileText::tr("has mode %1, not 0700").arg(Info.st_mode & 07777, 4, 8, QChar(u'0'));
    return {};
}

// Without XDG_RUNTIME_DIR (su, sudo -i, a login without a session manager,
// a container), a folder of the user's own under the system's temporary
// folder, as terminal multiplexers keep theirs; checked at every call.
QString FallbackRuntimeFolder() {
    const QString Folder = QDir::tempPath() + QStringLiteral("/tonvale-%1").arg(::geteuid());
    const QString Why = NotPrivateFolder(Folder);
    if (Why.isEmpty())
        return Folder;
    static bool Said = false;
    if (!std::exchange(Said, true))
        qCWarning(lcFiles).noquote()
            << TFileText::tr("XDG_RUNTIME_DIR is not set and %1 %2; no hand-over to this window "
                             "and no window number")
                   .arg(Folder, Why);
    return {};
}

} // namespace

// XDG_RUNTIME_DIR is the session's: used where it is a folder of this
// user's that nobody else may enter, never made or changed here.
QString UserRuntimeFolder() {
    const QString Session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Session.isEmpty())
        return FallbackRuntimeFolder();
    struct stat Info {};
    const SafePlace Place = Walked(Session, false);
    const bool Private =
        Place.Found() &&
        ::fstatat(Place.Folder(), Place.Name().c_str(), &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(Info.st_mode) && Info.st_uid == ::geteuid() &&
        (Info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return Private ? Session : QString();
}

void RemoveLeftoversOf(const QString& Path) {
    const SafePlace Place = Walked(Path, false);
    if (!Place.Found())
        return;
    const QString Name = QFile::decodeName(QByteArray::fromStdString(Place.Name()));
    const int FolderFd = ::openat(Place.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FolderFd < 0)
        return;
    DIR* Folder = ::fdopendir(FolderFd);
    if (Folder == nullptr) {
        ::close(FolderFd);
        return;
    }
    while (const dirent* Entry = ::readdir(Folder)) {
        const auto Saver = SaverOfLeftover(Name, QFile::decodeName(Entry->d_name));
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
