#include "device/platform/posix/posix_lock_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/random.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tonvale::platform::posix {
namespace {

namespace fs = std::filesystem;

// Fresh names tried before the temporary file is given up; with 64 random
// bits, a second try only happens when someone placed a file at the first.
constexpr int TemporaryNameTries = 16;
// Rounds of linking the lock into place and removing a stale one found there.
constexpr int LinkTries = 3;

// Empty: SystemLockDirectory.
std::string SelectedLockDirectory;

std::string PidText(pid_t Pid) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%10d\n", static_cast<int>(Pid));
    return Text;
}

// The PID in a lock file's text: leading blanks, digits, a newline or the end.
std::optional<pid_t> ParsePid(std::string_view Text) {
    const char* Begin = Text.data();
    const char* End = Text.data() + Text.size();
    while (Begin < End && *Begin == ' ')
        ++Begin;
    int Pid = 0;
    const auto [Stop, Error] = std::from_chars(Begin, End, Pid);
    if (Error != std::errc() || Pid <= 0 || (Stop < End && *Stop != '\n'))
        return std::nullopt;
    return static_cast<pid_t>(Pid);
}

// What lies at a lock file's path.
struct FoundLock {
    enum class Kind {
        Gone,       // nothing any more: try the link again
        Owned,      // a PID in the convention's format
        NoPid,      // empty, cut or garbage, or not a file at all
        Unreadable, // there, but we may not read it
    };
    Kind What = Kind::Gone;
    pid_t Owner = 0;
    struct stat Info {}; // the entry itself, links not followed
    int Error = 0;       // why it could not be read
};

FoundLock Unreadable(int Error) {
    FoundLock Found;
    Found.What = FoundLock::Kind::Unreadable;
    Found.Error = Error;
    return Found;
}

// Reads what is at Path without following a link and without waiting on a
// FIFO that someone put there; a file replaced while we look counts as gone.
FoundLock Inspect(const std::string& Path) {
    FoundLock Found;
    if (::lstat(Path.c_str(), &Found.Info) != 0)
        return errno == ENOENT ? FoundLock{} : Unreadable(errno);
    Found.What = FoundLock::Kind::NoPid;
    if (!S_ISREG(Found.Info.st_mode))
        return Found;
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (Fd < 0)
        return errno == ENOENT || errno == ELOOP ? FoundLock{} : Unreadable(errno);
    struct stat Opened {};
    std::array<char, 32> Text{};
    const bool Same = ::fstat(Fd, &Opened) == 0 && Opened.st_ino == Found.Info.st_ino &&
                      Opened.st_dev == Found.Info.st_dev;
    const ssize_t Count = Same ? ::read(Fd, Text.data(), Text.size()) : 0;
    ::close(Fd);
    if (!Same)
        return FoundLock{};
    const auto Owner =
        Count > 0 ? ParsePid(std::string_view(Text.data(), static_cast<std::size_t>(Count)))
                  : std::nullopt;
    if (Owner) {
        Found.What = FoundLock::Kind::Owned;
        Found.Owner = *Owner;
    }
    return Found;
}

// The PID a lock file holds; nullopt when it holds no readable one.
std::optional<pid_t> ReadOwner(const std::string& Path) {
    const FoundLock Found = Inspect(Path);
    return Found.What == FoundLock::Kind::Owned ? std::optional(Found.Owner) : std::nullopt;
}

// Another user's process answers EPERM: it is there all the same.
bool ProcessAlive(pid_t Pid) {
    return ::kill(Pid, 0) == 0 || errno == EPERM;
}

// A lock without a PID may be one whose writer has not got to it yet. A time
// far in the future is no proof of that: such a file is judged old.
bool RecentlyWritten(const struct stat& Info) {
    using namespace std::chrono;
    const auto Written = system_clock::time_point(duration_cast<system_clock::duration>(
        seconds(Info.st_mtim.tv_sec) + nanoseconds(Info.st_mtim.tv_nsec)));
    const auto Age = system_clock::now() - Written;
    return Age < UnwrittenLockHeld && Age > -UnwrittenLockHeld;
}

std::string UserName(uid_t Uid) {
    passwd Entry{};
    passwd* Result = nullptr;
    std::array<char, 1024> Buffer{};
    if (::getpwuid_r(Uid, &Entry, Buffer.data(), Buffer.size(), &Result) == 0 && Result != nullptr)
        return Entry.pw_name;
    return "with id " + std::to_string(Uid);
}

// Removes the stale entry Found; 0 when it is gone (or was replaced by
// another meanwhile, which is then looked at afresh), else the errno.
int RemoveStale(const std::string& Path, const FoundLock& Found) {
    struct stat Now {};
    if (::lstat(Path.c_str(), &Now) != 0)
        return errno == ENOENT ? 0 : errno;
    if (Now.st_ino != Found.Info.st_ino || Now.st_dev != Found.Info.st_dev)
        return 0;
    return ::unlink(Path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// Why Found is stale, and what the user can do about it when it stays.
std::string StuckText(const std::string& Path, const FoundLock& Found, int Error) {
    const std::string Why = Found.What == FoundLock::Kind::Owned
                                ? "its process " + std::to_string(Found.Owner) + " has ended"
                                : "it has held no process ID for " +
                                      std::to_string(UnwrittenLockHeld.count()) + " seconds";
    return Path + " is a stale lock (" + Why + ") of user " + UserName(Found.Info.st_uid) +
           ", and it could not be removed: " + std::strerror(Error) +
           ". Remove it as that user, or with: sudo rm " + Path;
}

// Why the live lock Found refuses us Device; empty when it is stale.
std::string HeldText(const std::string& Device, const std::string& Path, const FoundLock& Found) {
    switch (Found.What) {
    case FoundLock::Kind::Owned:
        if (Found.Owner == ::getpid() || ProcessAlive(Found.Owner))
            return Device + " is locked by process " + std::to_string(Found.Owner) + " (" + Path +
                   ")";
        return {};
    case FoundLock::Kind::Unreadable:
        return Device + " is locked (" + Path +
               "), and the lock file cannot be read: " + std::strerror(Found.Error);
    case FoundLock::Kind::NoPid:
        if (RecentlyWritten(Found.Info))
            return Device + " is being locked by another program (" + Path +
                   " holds no process ID yet); try again in a few seconds";
        return {};
    case FoundLock::Kind::Gone:
        break;
    }
    return {};
}

// Our temporary file: created exclusively, never through a link, and
// removed when this goes, on every path; the lock itself lives on as the
// hard link made from it.
class TemporaryFile {
public:
    ~TemporaryFile() {
        if (FFd >= 0)
            ::close(FFd);
        if (!FPath.empty())
            ::unlink(FPath.c_str());
    }

    // Creates a file under the first name from Names that is free; false
    // with errno set when none could be made.
    bool Create(const std::string& Directory, const std::function<std::string()>& Names) {
        for (int Try = 0; Try < TemporaryNameTries; ++Try) {
            const std::string Name = Names();
            if (Name.empty()) {
                errno = EAGAIN; // the random source failed
                return false;
            }
            const std::string Path = Directory + "/" + Name;
            FFd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (FFd >= 0) {
                FPath = Path;
                return true;
            }
            if (errno != EEXIST && errno != ELOOP)
                return false;
        }
        errno = EEXIST;
        return false;
    }

    // The PID for everyone to read: the mode is set on our own descriptor,
    // since the umask may have taken the others' read bits at creation.
    bool WritePid() {
        const std::string Text = PidText(::getpid());
        const bool Written = ::fchmod(FFd, 0644) == 0 && ::write(FFd, Text.data(), Text.size()) ==
                                                             static_cast<ssize_t>(Text.size());
        const int Error = errno;
        ::close(std::exchange(FFd, -1));
        errno = Error;
        return Written;
    }

    const std::string& Path() const { return FPath; }

private:
    int FFd = -1;
    std::string FPath;
};

} // namespace

const std::string& LockDirectory() {
    return SelectedLockDirectory.empty() ? SystemLockDirectory : SelectedLockDirectory;
}

void SelectLockDirectory(std::string Directory) {
    SelectedLockDirectory = std::move(Directory);
}

std::string LockFileName(const std::string& Device) {
    std::error_code Error;
    fs::path Real = fs::canonical(Device, Error);
    if (Error)
        Real = Device;
    return "LCK.." + Real.filename().string();
}

std::string RandomTemporaryName() {
    std::array<std::uint8_t, 8> Bytes{};
    ssize_t Got = -1;
    do
        Got = ::getrandom(Bytes.data(), Bytes.size(), 0);
    while (Got < 0 && errno == EINTR);
    if (Got != static_cast<ssize_t>(Bytes.size()))
        return {};
    std::string Name = "LTMP.";
    for (const std::uint8_t Byte : Bytes) {
        char Hex[3];
        std::snprintf(Hex, sizeof Hex, "%02x", Byte);
        Name += Hex;
    }
    return Name;
}

DeviceLock::DeviceLock(DeviceLock&& Other) noexcept : FPath(std::exchange(Other.FPath, {})) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& Other) noexcept {
    if (this != &Other) {
        Release();
        FPath = std::exchange(Other.FPath, {});
    }
    return *this;
}

// Written under a temporary name and linked into place, so that nobody ever
// reads a lock file of ours without its PID.
DeviceLock::Outcome DeviceLock::Take(const std::string& Device, std::string& Error,
                                     const std::string& Directory,
                                     const std::function<std::string()>& TemporaryName) {
    Release();
    const std::string Path = Directory + "/" + LockFileName(Device);
    TemporaryFile Temporary;
    if (!Temporary.Create(Directory, TemporaryName)) {
        // A system without a lock directory we may use has no locking
        // convention to honour.
        if (errno == ENOENT || errno == EACCES || errno == EPERM || errno == EROFS)
            return Outcome::NotKept;
        Error = Directory + ": the temporary lock file could not be made: " + std::strerror(errno);
        return Outcome::Failed;
    }
    if (!Temporary.WritePid()) {
        Error = Temporary.Path() + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    for (int Attempt = 0; Attempt < LinkTries; ++Attempt) {
        if (::link(Temporary.Path().c_str(), Path.c_str()) == 0) {
            FPath = Path;
            return Outcome::Taken;
        }
        if (errno != EEXIST) {
            Error = Path + ": " + std::strerror(errno);
            return Outcome::Failed;
        }
        const FoundLock Found = Inspect(Path);
        if (Found.What == FoundLock::Kind::Gone)
            continue;
        if (std::string Held = HeldText(Device, Path, Found); !Held.empty()) {
            Error = std::move(Held);
            return Outcome::Busy;
        }
        if (const int Stuck = RemoveStale(Path, Found); Stuck != 0) {
            Error = StuckText(Path, Found, Stuck);
            return Outcome::Busy;
        }
    }
    Error = Path + ": the lock file kept coming back; another program may be taking it";
    return Outcome::Busy;
}

void DeviceLock::Release() {
    if (FPath.empty())
        return;
    if (ReadOwner(FPath) == ::getpid())
        ::unlink(FPath.c_str());
    FPath.clear();
}

} // namespace tonvale::platform::posix
