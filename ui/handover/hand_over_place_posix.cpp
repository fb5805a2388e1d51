#include "ui/files/user_files.h"
#include "ui/handover/hand_over_place.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tonvale {
namespace {

struct THandOverText {
    Q_DECLARE_TR_FUNCTIONS(HandOver)
};

// A folder of this user's that nobody else may enter or list, not a link.
TResult<void, QString> PrivateFolder(const QString& Path) {
    struct stat Info {};
    if (::lstat(QFile::encodeName(Path).constData(), &Info) != 0)
        return QStringLiteral("%1: %2").arg(Path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(Info.st_mode) || Info.st_uid != ::geteuid() ||
        (Info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return THandOverText::tr("%1 is not a folder of this user's that only it may enter")
            .arg(Path);
    return {};
}

// Whether a server accepts connections at Path: a socket whose server has
// gone refuses them at once.
bool Answers(const QByteArray& Path) {
    sockaddr_un Address{};
    if (Path.size() >= static_cast<qsizetype>(sizeof Address.sun_path))
        return false;
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, Path.constData(), static_cast<std::size_t>(Path.size()));
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool Accepted =
        Fd >= 0 && ::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    if (Fd >= 0)
        ::close(Fd);
    return Accepted;
}

} // namespace

TResult<THandOverName, QString> HandOverName(const QString& Device) {
    const QString Folder = UserRuntimeFolder();
    if (Folder.isEmpty())
        return THandOverText::tr("there is no runtime folder of this user's alone "
                                 "($XDG_RUNTIME_DIR or tonvale-UID in the temporary folder)");
    if (const auto Private = PrivateFolder(Folder); !Private)
        return Private.Error();
    return THandOverName{QStringLiteral("%1/tonvale-%2").arg(Folder, Device)};
}

TResult<void, QString> FreeHandOverPlace(const QString& Name) {
    const QByteArray Path = QFile::encodeName(Name);
    struct stat Info {};
    if (::lstat(Path.constData(), &Info) != 0)
        return errno == ENOENT ? TResult<void, QString>()
                               : QStringLiteral("%1: %2").arg(
                                     Name, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISSOCK(Info.st_mode) || Info.st_uid != ::geteuid())
        return THandOverText::tr("%1 is not a socket of this user's; left alone").arg(Name);
    if (Answers(Path))
        return THandOverText::tr("another window answers at %1").arg(Name);
    // unlink removes a link itself, never what it points to.
    if (::unlink(Path.constData()) != 0 && errno != ENOENT)
        return QStringLiteral("%1: %2").arg(Name, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

bool PeerIsThisUser(qintptr Descriptor) {
    ucred Peer{};
    socklen_t Size = sizeof Peer;
    return ::getsockopt(static_cast<int>(Descriptor), SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 &&
           Peer.uid == ::geteuid();
}

} // namespace tonvale
