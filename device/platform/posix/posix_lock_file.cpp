#include "device/platform/posix/posix_lock_file.h"

#include "device/platform/posix/posix_user_name.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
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

// The bytes a tool writes as text: printable ASCII and line ends.
bool IsText(std::string_view Bytes) {
    return std::all_of(Bytes.begin(), Bytes.end(), [](char C) {
        return (C >= ' ' && C <= '~') || C == '\n' || C == '\r' || C == '\t';
    });
}

// The PID in a lock file, in any layout that tools write: the first decimal
// number after leading blanks, whatever follows it ("      1234 minicom
// root"), or, in a file of four bytes that are not text, a binary int (the
// old binary layout). nullopt when it holds none; a PID of 0 or below, or
// beyond any process's, is returned as it is and names no process.
std::optional<long long> ReadPid(std::string_view Bytes) {
    if (Bytes.size() == sizeof(std::int32_t) && !IsText(Bytes)) {
        std::int32_t Binary = 0;
        std::memcpy(&Binary, Bytes.data(), sizeof Binary);
        return Binary;
    }
    const std::size_t First = Bytes.find_first_not_of(" \t");
    if (First == std::string_view::npos)
        return std::nullopt;
    long long Pid = 0;
    const auto [Stop, Error] =
        std::from_chars(Bytes.data() + First, Bytes.data() + Bytes.size(), Pid);
    if (Error == std::errc::result_out_of_range)
        return std::numeric_limits<long long>::max();
    if (Error != std::errc())
        return std::nullopt;
    return Pid;
}

// Whether Pid can name a process at all.
bool IsProcessId(long long Pid) {
    return Pid > 0 && Pid <= std::numeric_limits<pid_t>::max();
}

// What lies at a lock file's path.
struct FoundLock {
    enum class Kind {
        Gone,       // nothing any more: try the link again
        Owned,      // a PID in one of the layouts that tools write
        NoPid,      // empty, cut or garbage, or neither a file nor a folder
        Folder,     // a folder: no lock, and nothing a lock can replace
        Unreadable, // there, but we may not read it
        Hidden,     // the lock directory may not be searched: nothing can be seen
    };
    Kind What = Kind::Gone;
    long long Owner = 0;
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
    if (::lstat(Path.c_str(), &Found.Info) != 0) {
        if (errno == EACCES)
            Found.What = FoundLock::Kind::Hidden;
        return errno == ENOENT || errno == EACCES ? Found : Unreadable(errno);
    }
    Found.What = S_ISDIR(Found.Info.st_mode) ? FoundLock::Kind::Folder : FoundLock::Kind::NoPid;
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
    const auto Owner = Count > 0
                           ? ReadPid(std::string_view(Text.data(), static_cast<std::size_t>(Count)))
                           : std::nullopt;
    if (Owner) {
        Found.What = FoundLock::Kind::Owned;
        Found.Owner = *Owner;
    }
    return Found;
}

// The PID a lock file holds; nullopt when it holds no readable one.
std::optional<long long> ReadOwner(const std::string& Path) {
    const FoundLock Found = Inspect(Path);
    return Found.What == FoundLock::Kind::Owned ? std::optional(Found.Owner) : std::nullopt;
}

// Another user's process answers EPERM: it is there all the same.
bool ProcessAlive(long long Pid) {
    if (!IsProcessId(Pid))
        return false;
    return Pid == ::getpid() || ::kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM;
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

// A failure about the lock file Path of Device.
PortError LockError(PortFault Fault, PortWhy Why, const std::string& Device,
                    const std::string& Path, int SystemError = 0) {
    PortError Error{.Fault = Fault, .Why = Why, .Name = Device, .Other = Path};
    if (SystemError != 0) {
        Error.SystemCode = SystemError;
        Error.SystemText = std::strerror(SystemError);
    }
    return Error;
}

// Why Found is stale, and what the user can do about it when it stays.
PortError StuckError(const std::string& Device, const std::string& Path, const FoundLock& Found,
                     int Error) {
    const PortWhy Why = Found.What != FoundLock::Kind::Owned ? PortWhy::LockStaleUnwritten
                        : IsProcessId(Found.Owner)           ? PortWhy::LockStaleEnded
                                                             : PortWhy::LockStaleNoProcess;
    PortError Stuck = LockError(PortFault::Busy, Why, Device, Path, Error);
    Stuck.Number = Why == PortWhy::LockStaleUnwritten ? UnwrittenLockHeld.count() : Found.Owner;
    Stuck.Owner = UserName(Found.Info.st_uid);
    return Stuck;
}

// Why the live lock Found refuses us Device; nullopt when it is stale.
std::optional<PortError> HeldError(const std::string& Device, const std::string& Path,
                                   const FoundLock& Found) {
    switch (Found.What) {
    case FoundLock::Kind::Owned:
        if (ProcessAlive(Found.Owner)) {
            PortError Held = LockError(PortFault::Busy, PortWhy::LockedByProcess, Device, Path);
            Held.Number = Found.Owner;
            return Held;
        }
        return std::nullopt;
    case FoundLock::Kind::Unreadable:
        return LockError(PortFault::Busy, PortWhy::LockUnreadable, Device, Path, Found.Error);
    case FoundLock::Kind::Folder:
        return LockError(PortFault::Busy, PortWhy::LockIsFolder, Device, Path);
    case FoundLock::Kind::NoPid:
        if (RecentlyWritten(Found.Info))
            return LockError(PortFault::Busy, PortWhy::LockBeingTaken, Device, Path);
        return std::nullopt;
    case FoundLock::Kind::Gone:
    case FoundLock::Kind::Hidden:
        break;
    }
    return std::nullopt;
}

// Why a live lock under one of Names refuses us Device; nullopt when none does.
std::optional<PortError> HeldUnderAny(const std::string& Device, const std::string& Directory,
                                      std::span<const std::string> Names) {
    for (const std::string& Name : Names) {
        const std::string Path = Directory + "/" + Name;
        if (auto Held = HeldError(Device, Path, Inspect(Path)))
            return Held;
    }
    return std::nullopt;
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

std::vector<std::string> LockFileNames(const std::string& Device) {
    std::error_code Error;
    fs::path Real = fs::canonical(Device, Error);
    if (Error)
        Real = fs::path(Device).lexically_normal();
    const std::string Last = "LCK.." + Real.filename().string();
    const fs::path UnderDev = Real.lexically_relative("/dev");
    if (UnderDev.empty() || *UnderDev.begin() == "..")
        return {Last};
    std::string Whole = "LCK.." + UnderDev.string();
    std::replace(Whole.begin(), Whole.end(), '/', '_');
    return Whole == Last ? std::vector<std::string>{Last} : std::vector<std::string>{Whole, Last};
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
DeviceLock::Outcome DeviceLock::Take(const std::string& Device, PortError& Error,
                                     const std::string& Directory,
                                     const std::function<std::string()>& TemporaryName) {
    Release();
    const std::vector<std::string> Names = LockFileNames(Device);
    const std::string Path = Directory + "/" + Names.front();
    // Others' locks first: a live one keeps the port from us even where we
    // may not make one of our own.
    if (auto Held = HeldUnderAny(Device, Directory, Names)) {
        Error = std::move(*Held);
        return Outcome::Busy;
    }
    TemporaryFile Temporary;
    if (!Temporary.Create(Directory, TemporaryName)) {
        if (errno == ENOENT || errno == EACCES || errno == EPERM || errno == EROFS) {
            Error =
                LockError(PortFault::Failed, PortWhy::LockFolderUnwritable, Directory, {}, errno);
            return Outcome::NotKept;
        }
        Error = LockError(PortFault::Failed, PortWhy::LockTemporaryNotMade, Directory, {}, errno);
        return Outcome::Failed;
    }
    if (!Temporary.WritePid()) {
        Error = LockError(PortFault::Failed, PortWhy::AtPath, Temporary.Path(), {}, errno);
        return Outcome::Failed;
    }
    for (int Attempt = 0; Attempt < LinkTries; ++Attempt) {
        if (::link(Temporary.Path().c_str(), Path.c_str()) == 0) {
            FPath = Path;
            // A tool that locks under another name may have come in between.
            if (auto Held = HeldUnderAny(Device, Directory, std::span(Names).subspan(1))) {
                Release();
                Error = std::move(*Held);
                return Outcome::Busy;
            }
            return Outcome::Taken;
        }
        if (errno != EEXIST) {
            Error = LockError(PortFault::Failed, PortWhy::AtPath, Path, {}, errno);
            return Outcome::Failed;
        }
        const FoundLock Found = Inspect(Path);
        if (Found.What == FoundLock::Kind::Gone)
            continue;
        if (auto Held = HeldError(Device, Path, Found)) {
            Error = std::move(*Held);
            return Outcome::Busy;
        }
        if (const int Stuck = RemoveStale(Path, Found); Stuck != 0) {
            Error = StuckError(Device, Path, Found, Stuck);
            return Outcome::Busy;
        }
    }
    Error = LockError(PortFault::Busy, PortWhy::LockKeptComingBack, Device, Path);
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
