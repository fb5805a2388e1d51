// The POSIX serial backend: termios, flock and TIOCEXCL, poll, and a socket
// notifier on the descriptor that wakes the event loop when bytes come.
//
// The descriptor stays non-blocking for its whole life. Every call here is
// synchronous by its own means (a write waits with poll until it is complete
// or the line has stalled; a read takes only what is queued), and a blocking
// descriptor would only add ways to wait for ever: for a carrier that never
// comes before the line settings apply, or for bytes that were counted but
// are gone by the time of the read.
//
// Writes go through the paced writer (paced_writer.h), over TIOCOUTQ, a
// non-blocking write and poll.

#include "device/platform/line_pacer.h"
#include "device/platform/paced_writer.h"
#include "device/platform/posix/posix_device_identity.h"
#include "device/platform/posix/posix_line_settings.h"
#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_output_drain.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/posix/posix_safe_path.h"
#include "device/platform/serial_platform.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace tonvale::platform {
namespace {

Q_LOGGING_CATEGORY(lcLock, "tonvale.serial", QtInfoMsg)

using Clock = std::chrono::steady_clock;

class OwnedFd {
public:
    explicit OwnedFd(int Fd) : FFd(Fd) {}
    ~OwnedFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

int ToFd(PortHandle Port) {
    return static_cast<int>(Port);
}

std::string SystemText(int Error) {
    return std::strerror(Error);
}

// A failure of a call on Device, with the system's words.
PortError DeviceError(PortFault Fault, PortWhy Why, const std::string& Device, int Error = 0) {
    PortError Failed{.Fault = Fault, .Why = Why, .Name = Device};
    if (Error != 0) {
        Failed.SystemCode = Error;
        Failed.SystemText = SystemText(Error);
    }
    return Failed;
}

// What an errno from open or flock means to the caller.
PortFault OpenFault(int Error) {
    switch (Error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortFault::Missing;
    case EBUSY:
    case EWOULDBLOCK:
        return PortFault::Busy;
    case EACCES:
    case EPERM:
        return PortFault::Denied;
    default:
        return PortFault::Failed;
    }
}

// On Debian and its kin the serial devices belong to the dialout group.
PortError OpenError(const std::string& Device, int Error) {
    return DeviceError(OpenFault(Error),
                       Error == EACCES ? PortWhy::AtPathNeedsGroup : PortWhy::AtPath, Device,
                       Error);
}

// A hung-up terminal or a removed adapter answers reads and writes with these.
bool MeansGone(int Error) {
    return Error == EIO || Error == ENXIO || Error == ENODEV || Error == EBADF;
}

// The device node behind a path (posix::NodeText), or empty when the path
// leads to none.
std::string NodeOf(const std::string& Path) {
    struct stat Info {};
    return ::stat(Path.c_str(), &Info) == 0 ? posix::NodeText(Info) : std::string();
}

// Refuses the port when another program holds it, and makes others refuse it
// while we do. TIOCEXCL does not stop a process with CAP_SYS_ADMIN, so the
// flag is read first: a root instance must not share, and later clear, a
// claim that another program made. The flock stops everyone who asks for it,
// as common serial tools do (picocom holds one). SetFlag tells whether the
// flag is ours to clear; on failure Error says why.
bool TakeExclusive(int Fd, const std::string& Device, bool& SetFlag, PortError& Error) {
    SetFlag = false;
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        Error = errno == EWOULDBLOCK ? DeviceError(PortFault::Busy, PortWhy::HeldWithFlock, Device)
                                     : OpenError(Device, errno);
        return false;
    }
    int Claimed = 0;
    if (::ioctl(Fd, TIOCGEXCL, &Claimed) == 0 && Claimed != 0) {
        Error = DeviceError(PortFault::Busy, PortWhy::HeldExclusive, Device);
        return false;
    }
    if (::ioctl(Fd, TIOCEXCL) != 0) {
        Error = OpenError(Device, errno);
        return false;
    }
    SetFlag = true;
    return true;
}

// Whether Path is a character device. Anything else (a regular file, a
// directory, a FIFO, a socket) is no serial port, and opening it would take
// the frames somewhere they must not go.
bool IsCharacterDevice(const struct stat& Info) {
    return S_ISCHR(Info.st_mode);
}

// Why the open device Fd is no serial port; Why None when it is one. A port
// is a terminal: a device on which the terminal calls fail (/dev/null,
// /dev/zero) would swallow every frame, and the master side of a
// pseudo-terminal (/dev/ptmx) is the end a terminal program holds, not a line.
PortError NotAPort(int Fd, const std::string& Device) {
    termios Line{};
    if (::tcgetattr(Fd, &Line) != 0)
        return DeviceError(PortFault::Missing, PortWhy::NotAPort, Device, errno);
#ifdef TIOCGPTN
    unsigned int Number = 0;
    if (::ioctl(Fd, TIOCGPTN, &Number) == 0)
        return DeviceError(PortFault::Missing, PortWhy::PseudoTerminalMaster, Device);
#endif
    return {};
}

// Bytes, a hang-up or an error on the descriptor all wake a read notifier.
class DescriptorWatch final : public InputWatch {
public:
    DescriptorWatch(int Fd, std::function<void()> Ready)
        : FNotifier(new QSocketNotifier(Fd, QSocketNotifier::Read)) {
        QObject::connect(FNotifier, &QSocketNotifier::activated, FNotifier, std::move(Ready));
    }
    // Ready may end the watch from inside its own call, so the notifier stops
    // at once and goes when that call is over.
    ~DescriptorWatch() override {
        FNotifier->setEnabled(false);
        FNotifier->deleteLater();
    }
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

private:
    QSocketNotifier* FNotifier;
};

// What the backend keeps of each open port.
struct OpenPortState {
    std::string Device;
    std::string Node; // the device node that Device led to at the open
    PacedWriter Writer;
    bool SetExclusive = false; // our open set TIOCEXCL, so our close clears it
    posix::DeviceLock Lock;    // the UUCP lock file, removed after the close
};

class PosixBackend final : public SerialBackend {
public:
    std::optional<std::string> ResolvePort(const std::string& Name) override {
        return posix::ResolvePortPath(Name, posix::ProcessEnvironment, posix::SystemDeviceTree());
    }
    std::vector<std::uint8_t> PresentHighPorts() override {
        return posix::NamedHighPorts(posix::ProcessEnvironment, posix::SystemDeviceTree());
    }
    std::string DescribeDevice(const std::string& Device) override {
        return posix::DescribeSerialDevice(Device, posix::SystemDeviceTree());
    }
    std::optional<DeviceIdentity> IdentifyDevice(const std::string& Device) override {
        return posix::IdentifySerialDevice(Device, posix::SystemDeviceTree());
    }

    PortHandle OpenDevice(const std::string& Device) override { return Open(Device, nullptr); }
    PortHandle OpenIdentified(const std::string& Device, const DeviceIdentity& Found) override {
        return Open(Device, &Found.Node);
    }

    bool GetLineSettings(PortHandle Port, LineSettings& Settings) override {
        termios Line{};
        if (::tcgetattr(ToFd(Port), &Line) != 0)
            return CallFailed(errno);
        Settings = posix::ToLineSettings(Line);
        return true;
    }

    bool SetLineSettings(PortHandle Port, const LineSettings& Settings) override {
        termios Wanted{};
        if (::tcgetattr(ToFd(Port), &Wanted) != 0)
            return CallFailed(errno);
        if (!posix::ApplyLineSettings(Wanted, Settings))
            return Fail({.Fault = PortFault::Failed, .Why = PortWhy::UnknownFormat});
        // tcsetattr succeeds when any part of the change took; only reading
        // the line back tells whether all of it did.
        const bool Set = ::tcsetattr(ToFd(Port), TCSANOW, &Wanted) == 0 || CallFailed(errno);
        termios Actual{};
        const bool Applied = Set && ::tcgetattr(ToFd(Port), &Actual) == 0 &&
                             posix::HoldsLineSettings(Wanted, Actual);
        if (Set && !Applied)
            Fail({.Fault = PortFault::Failed, .Why = PortWhy::SettingsNotHeld});
        // Writes pace at the rate in force; after a failure, part of the
        // change may have taken, so the next write reads it from the line.
        if (const auto Open = FPorts.find(ToFd(Port)); Open != FPorts.end())
            Open->second.Writer.SetRate(
                Clock::now(), Applied ? std::optional(LineBytesPerSecond(Settings)) : std::nullopt);
        return Applied;
    }

    bool WritePort(PortHandle Port, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Written = 0;
        const int Fd = ToFd(Port);
        if (Count == 0)
            return ::write(Fd, Data, 0) >= 0 || CallFailed(errno);
        const auto Open = FPorts.find(Fd);
        if (Open == FPorts.end())
            return Fail({.Fault = PortFault::Failed, .Why = PortWhy::NotOurPort});
        PosixLine Line(Fd, *this);
        return Completed(Open->second.Writer.Write(Line, Data, Count, Written));
    }

    bool DrainPort(PortHandle Port) override {
        const auto Open = FPorts.find(ToFd(Port));
        if (Open == FPorts.end())
            return Fail({.Fault = PortFault::Failed, .Why = PortWhy::NotOurPort});
        PosixLine Line(ToFd(Port), *this);
        return Completed(Open->second.Writer.Drain(Line));
    }

    // Line errors are not latched on POSIX: a byte with a framing or parity
    // error arrives as data, so there is no error state to clear here.
    bool QueryInput(PortHandle Port, std::size_t& Waiting) override {
        int Queued = 0;
        if (::ioctl(ToFd(Port), FIONREAD, &Queued) != 0)
            return CallFailed(errno);
        if (Queued < 0)
            return Fail({.Fault = PortFault::Failed, .Why = PortWhy::NegativeInputCount});
        Waiting = static_cast<std::size_t>(Queued);
        return true;
    }

    bool ReadPort(PortHandle Port, char* Buffer, std::size_t Count, std::size_t& Read) override {
        Read = 0;
        while (Read < Count) {
            const ssize_t N = ::read(ToFd(Port), Buffer + Read, Count - Read);
            if (N > 0)
                Read += static_cast<std::size_t>(N);
            else if (N < 0 && errno == EINTR)
                continue;
            else if (N == 0 || errno == EAGAIN)
                return true; // nothing more queued: the caller sees the short count
            else
                return CallFailed(errno);
        }
        return true;
    }

    bool ClosePort(PortHandle Port) override {
        const int Fd = ToFd(Port);
        const auto Open = FPorts.find(Fd);
        OpenPortState State;
        if (Open != FPorts.end()) {
            State = std::move(Open->second);
            FPorts.erase(Open);
        }
        posix::TerminalOutput Output(Fd);
        posix::DrainOrDiscard(Output);
        // The exclusive mode belongs to the terminal, not to our descriptor:
        // it would outlive the close while anyone else has the terminal open.
        // Only a flag that our open set is ours to clear.
        if (State.SetExclusive)
            ::ioctl(Fd, TIOCNXCL);
        const bool Closed = ::close(Fd) == 0 || Fail(PortFault::Failed, SystemText(errno), errno);
        State.Lock.Release(); // only once the device is no longer ours
        return Closed;
    }

    // A hang-up shows in poll; a removed or replaced node in its path, which
    // no longer leads to the device that was opened.
    bool PortGone(PortHandle Port) override {
        const int Fd = ToFd(Port);
        pollfd Poll{Fd, POLLIN, 0};
        if (::poll(&Poll, 1, 0) > 0 && (Poll.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            return true;
        const auto Open = FPorts.find(Fd);
        return Open != FPorts.end() && NodeOf(Open->second.Device) != Open->second.Node;
    }

    std::unique_ptr<InputWatch> WatchInput(PortHandle Port, std::function<void()> Ready) override {
        return std::make_unique<DescriptorWatch>(ToFd(Port), std::move(Ready));
    }

private:
    // A write's or a drain's outcome as a result; the backend noted a failure.
    bool Completed(PacedWriter::Outcome Outcome) {
        return Outcome == PacedWriter::Outcome::Done ||
               (Outcome == PacedWriter::Outcome::Stalled &&
                Fail({.Fault = PortFault::Stalled, .Why = PortWhy::Stalled}));
    }

    // Whatever shows the path is no port, or not the one identified, comes
    // before the lock file and the open; then the descriptor must show the
    // very node that was looked at, or it is closed without a byte written.
    // Expected: the node that an identity check saw, for a reopen.
    // Through the links that the protected-links rule lets this user follow,
    // and no other: a link that another user made again in a shared folder
    // may lead to any terminal of this user's.
    PortHandle Open(const std::string& Device, const std::string* Expected) {
        const posix::SafePlace Place = posix::WalkSafely(Device, true);
        if (!Place.Found())
            return Place.Error() != 0 ? OpenFailed(Device, Place.Error())
                                      : Refused(DeviceError(PortFault::Denied, PortWhy::RefusedLink,
                                                            Place.Stopped()));
        struct stat Info {};
        if (::fstatat(Place.Folder(), Place.Name().c_str(), &Info, AT_SYMLINK_NOFOLLOW) != 0)
            return OpenFailed(Device, errno);
        if (!IsCharacterDevice(Info))
            return NotADevice(Device);
        if (std::string Class = posix::NotATerminalClass(Info, posix::SystemDeviceTree());
            !Class.empty()) {
            PortError Error = DeviceError(PortFault::Missing, PortWhy::NotATerminal, Device);
            Error.Other = std::move(Class);
            return Refused(std::move(Error));
        }
        const std::string Node = posix::NodeText(Info);
        if (Expected != nullptr && Node != *Expected)
            return Refused(DeviceError(PortFault::Replaced, PortWhy::ChangedAfterCheck, Device));
        posix::DeviceLock Lock;
        if (!TakeLock(Device, Lock))
            return InvalidPortHandle;
        // Non-blocking, so a missing carrier cannot hold the open; no
        // controlling terminal; not inherited by child programs.
        OwnedFd Fd(::openat(Place.Folder(), Place.Name().c_str(),
                            O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (Fd.Get() < 0)
            return OpenFailed(Device, errno);
        struct stat Opened {};
        if (::fstat(Fd.Get(), &Opened) != 0 || posix::NodeText(Opened) != Node)
            return Refused(DeviceError(PortFault::Replaced, PortWhy::LedElsewhere, Device));
        if (PortError Why = NotAPort(Fd.Get(), Device); Why.Why != PortWhy::None)
            return Refused(std::move(Why));
        bool SetExclusive = false;
        if (PortError Held; !TakeExclusive(Fd.Get(), Device, SetExclusive, Held))
            return Refused(std::move(Held));
        FPorts.insert_or_assign(Fd.Get(),
                                OpenPortState{Device, Node, {}, SetExclusive, std::move(Lock)});
        return Fd.Release();
    }

    // The lock file comes before the open: opening a serial device can
    // already change its modem lines under the program that holds it. Where
    // no lock file can be made, the exclusive open alone holds the port, and
    // the log says so once for each lock directory.
    bool TakeLock(const std::string& Device, posix::DeviceLock& Lock) {
        PortError Why;
        switch (Lock.Take(Device, Why)) {
        case posix::DeviceLock::Outcome::Taken:
            return true;
        case posix::DeviceLock::Outcome::NotKept:
            if (std::exchange(FUnlockedNoted, posix::LockDirectory()) != posix::LockDirectory())
                qCWarning(lcLock).noquote()
                    << QString::fromStdString(Why.Name)
                    << "cannot be written (" + QString::fromStdString(Why.SystemText) +
                           "): no lock file is made; ports are held by their exclusive open alone";
            return true;
        case posix::DeviceLock::Outcome::Busy:
            Why.Fault = PortFault::Busy;
            return Fail(std::move(Why));
        case posix::DeviceLock::Outcome::Failed:
            break;
        }
        Why.Fault = PortFault::Failed;
        return Fail(std::move(Why));
    }

    PortHandle Refused(PortError Error) {
        Fail(std::move(Error));
        return InvalidPortHandle;
    }

    PortHandle OpenFailed(const std::string& Device, int Error) {
        Fail(OpenError(Device, Error));
        return InvalidPortHandle;
    }

    PortHandle NotADevice(const std::string& Device) {
        Fail(DeviceError(PortFault::Missing, PortWhy::NotACharacterDevice, Device));
        return InvalidPortHandle;
    }

    // Every call on an open port fails alike: a vanished device is gone for
    // good, anything else may pass.
    bool CallFailed(int Error) {
        return Fail(MeansGone(Error) ? PortFault::Gone : PortFault::Failed, SystemText(Error),
                    Error);
    }

    // The descriptor as the paced writer sees it. TIOCOUTQ counts what the
    // driver holds; a non-blocking write takes what fits, and poll waits for
    // room.
    class PosixLine final : public PacedLine {
    public:
        PosixLine(int Fd, PosixBackend& Backend) : FFd(Fd), FBackend(Backend) {}

        std::optional<std::size_t> Queued() override {
            int Count = 0;
            if (::ioctl(FFd, TIOCOUTQ, &Count) != 0 || Count < 0)
                return std::nullopt;
            return static_cast<std::size_t>(Count);
        }
        bool Write(const char* Data, std::size_t Count, Duration, std::size_t& Taken) override {
            Taken = 0;
            for (;;) {
                const ssize_t N = ::write(FFd, Data, Count);
                if (N >= 0) {
                    Taken = static_cast<std::size_t>(N);
                    return true;
                }
                if (errno == EAGAIN)
                    return true;
                if (errno != EINTR)
                    return FBackend.CallFailed(errno);
            }
        }
        bool WaitWritable(Duration Timeout) override {
            pollfd Poll{FFd, POLLOUT, 0};
            const auto Ms = std::chrono::ceil<std::chrono::milliseconds>(Timeout);
            // Writable, or an error that the next write reports.
            return ::poll(&Poll, 1, static_cast<int>(Ms.count())) >= 0 || errno == EINTR ||
                   FBackend.CallFailed(errno);
        }
        // A line whose settings cannot be read (hung up meanwhile) has none,
        // and only its driver's queue, if any, paces it.
        double BytesPerSecond() override {
            termios Current{};
            return ::tcgetattr(FFd, &Current) == 0
                       ? LineBytesPerSecond(posix::ToLineSettings(Current))
                       : 0.0;
        }

    private:
        int FFd;
        PosixBackend& FBackend;
    };

    std::map<int, OpenPortState> FPorts;
    // The lock directory that the log last said cannot be written.
    std::string FUnlockedNoted;
};

} // namespace

SerialBackend& SystemBackend() {
    static PosixBackend Backend;
    return Backend;
}

} // namespace tonvale::platform
