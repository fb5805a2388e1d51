#pragma once

// The UUCP lock file that Linux serial tools share (minicom, picocom, cu,
// ModemManager's users): /run/lock/LCK..ttyUSB0 holds the owner's PID as ten
// right-aligned digits and a newline. Tonvale and a tool that only uses lock
// files refuse each other a port this way; a program that takes no lock at
// all cannot be seen by it.
//
// Tools differ in what they write and where: older ones write the PID with
// text after it, or as four binary bytes; for a device below /dev/, minicom
// names the lock after the whole path under /dev ("LCK..pts_3" for
// /dev/pts/3), where others use the last part ("LCK..3"). Every one of these
// is read, and the first name is the one created.
//
// The lock directory is writable by every user, so nothing in it is trusted:
// our own files are created exclusively, under names nobody can guess, and
// never through a link; what others left there is only read and, once stale,
// removed.

#include "device/platform/serial_platform.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tonvale::platform::posix {

inline const std::string SystemLockDirectory = "/run/lock";

// Where locks are taken: SystemLockDirectory, unless a test selected a
// directory of its own, so that its probes meet no other program's.
const std::string& LockDirectory();
// Selects Directory for every later lock; empty returns to the system's.
void SelectLockDirectory(std::string Directory);

// How long a lock file that holds no readable PID still counts as held. A
// tool that creates its lock file and then writes its PID does both within
// milliseconds; five seconds leave room for a machine under load, and a lock
// whose writer died in between frees its port soon after.
inline constexpr std::chrono::seconds UnwrittenLockHeld{5};

// The lock file's names for Device, links followed, the one to create first:
// "LCK.." and the device's path under /dev with "/" as "_" (/dev/pts/3 gives
// LCK..pts_3, /dev/serial/by-id/... gives LCK..ttyUSB0), then "LCK.." and the
// last part of the path where that differs (LCK..3).
std::vector<std::string> LockFileNames(const std::string& Device);

// A name for the file that is written before it is linked into place:
// "LTMP." and 16 hexadecimal digits from the system's random source, so that
// nobody can prepare anything at it. Empty when the source fails.
std::string RandomTemporaryName();

class DeviceLock {
public:
    enum class Outcome {
        Taken,
        NotKept, // no lock directory we may write to, and no live lock in it:
                 // nothing taken; Error says why
        Busy,    // held by a live process, or not ours to replace; Error says why
        Failed,
    };

    DeviceLock() = default;
    ~DeviceLock() { Release(); }
    DeviceLock(DeviceLock&& Other) noexcept;
    DeviceLock& operator=(DeviceLock&& Other) noexcept;
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // Takes the lock of Device in Directory, removing a stale one: its
    // process is gone, it names PID 0 or below, or it has held no PID for
    // UnwrittenLockHeld. A live lock under any of the device's names refuses
    // the port, whether or not a lock of our own can be made.
    // TemporaryName gives the names to write under; a name that exists
    // already is passed over for the next.
    Outcome Take(const std::string& Device, PortError& Error,
                 const std::string& Directory = LockDirectory(),
                 const std::function<std::string()>& TemporaryName = RandomTemporaryName);
    // Removes the lock file if it is still ours.
    void Release();

    const std::string& Path() const { return FPath; }

private:
    std::string FPath; // empty while nothing is held
};

} // namespace tonvale::platform::posix
