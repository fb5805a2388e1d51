#include "device/platform/posix/posix_lock_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tonvale::platform::posix {
namespace {

namespace fs = std::filesystem;

std::string PidText(pid_t Pid) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%10d\n", static_cast<int>(Pid));
    return Text;
}

// The PID a lock file holds; nullopt when it holds no readable one.
std::optional<pid_t> ReadOwner(const std::string& Path) {
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (Fd < 0)
        return std::nullopt;
    char Text[32] = {};
    const ssize_t Count = ::read(Fd, Text, sizeof Text - 1);
    ::close(Fd);
    if (Count <= 0)
        return std::nullopt;
    const char* Begin = Text;
    const char* End = Text + Count;
    while (Begin < End && *Begin == ' ')
        ++Begin;
    int Pid = 0;
    const auto [Stop, Error] = std::from_chars(Begin, End, Pid);
    if (Error != std::errc() || Pid <= 0 || (Stop < End && *Stop != '\n'))
        return std::nullopt;
    return static_cast<pid_t>(Pid);
}

// Another user's process answers EPERM: it is there all the same.
bool ProcessAlive(pid_t Pid) {
    return ::kill(Pid, 0) == 0 || errno == EPERM;
}

bool WriteAll(int Fd, const std::string& Text) {
    return ::write(Fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
}

} // namespace

std::string LockFileName(const std::string& Device) {
    std::error_code Error;
    fs::path Real = fs::canonical(Device, Error);
    if (Error)
        Real = Device;
    return "LCK.." + Real.filename().string();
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
// reads a lock file without its PID and takes it for stale.
DeviceLock::Outcome DeviceLock::Take(const std::string& Device, std::string& Error,
                                     const std::string& Directory) {
    Release();
    const std::string Path = Directory + "/" + LockFileName(Device);
    const std::string Temporary = Directory + "/LTMP." + std::to_string(::getpid());
    const int Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0) {
        // A system without a lock directory we may use has no locking
        // convention to honour.
        if (errno == ENOENT || errno == EACCES || errno == EPERM || errno == EROFS)
            return Outcome::NotKept;
        Error = Temporary + ": " + std::strerror(errno);
        return Outcome::Failed;
    }
    const bool Written = ::fchmod(Fd, 0644) == 0 && WriteAll(Fd, PidText(::getpid()));
    ::close(Fd);
    if (!Written) {
        Error = Temporary + ": " + std::strerror(errno);
        ::unlink(Temporary.c_str());
        return Outcome::Failed;
    }
    Outcome Result = Outcome::Failed;
    for (int Attempt = 0; Attempt < 2; ++Attempt) {
        if (::link(Temporary.c_str(), Path.c_str()) == 0) {
            FPath = Path;
            Result = Outcome::Taken;
            break;
        }
        if (errno != EEXIST) {
            Error = Path + ": " + std::strerror(errno);
            break;
        }
        const auto Owner = ReadOwner(Path);
        if (Owner && (*Owner == ::getpid() || ProcessAlive(*Owner))) {
            Error = Device + " is locked by process " + std::to_string(*Owner) + " (" + Path + ")";
            Result = Outcome::Busy;
            break;
        }
        // Stale: its process has gone, or it names none.
        ::unlink(Path.c_str());
        Error = Path + ": stale lock could not be replaced";
    }
    ::unlink(Temporary.c_str());
    return Result;
}

void DeviceLock::Release() {
    if (FPath.empty())
        return;
    if (ReadOwner(FPath) == ::getpid())
        ::unlink(FPath.c_str());
    FPath.clear();
}

} // namespace tonvale::platform::posix
