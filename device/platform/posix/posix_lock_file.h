#pragma once

// The UUCP lock file that Linux serial tools share (minicom, picocom, cu,
// ModemManager's users): /run/lock/LCK..ttyUSB0 holds the owner's PID as ten
// right-aligned digits and a newline. Tonvale and a tool that only uses lock
// files refuse each other a port this way; a program that takes no lock at
// all cannot be seen by it.

#include <string>

namespace tonvale::platform::posix {

inline const std::string SystemLockDirectory = "/run/lock";

// The lock file's name for Device: "LCK.." and the name of the device that
// Device leads to, links followed (/dev/serial/by-id/... gives LCK..ttyUSB0).
std::string LockFileName(const std::string& Device);

class DeviceLock {
public:
    enum class Outcome {
        Taken,
        NotKept, // no lock directory we may write to: nothing taken, nothing to refuse
        Busy,    // a live process holds it; Error names it
        Failed,
    };

    DeviceLock() = default;
    ~DeviceLock() { Release(); }
    DeviceLock(DeviceLock&& Other) noexcept;
    DeviceLock& operator=(DeviceLock&& Other) noexcept;
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of Device in Directory, removing a stale one whose
    // process is gone.
    Outcome Take(const std::string& Device, std::string& Error,
                 const std::string& Directory = SystemLockDirectory);
    // Removes the lock file if it is still ours.
    void Release();

    const std::string& Path() const { return FPath; }

private:
    std::string FPath; // empty while nothing is held
};

} // namespace tonvale::platform::posix
