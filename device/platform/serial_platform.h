#pragma once

// The one small layer between the serial port module and the operating system:
// an exclusive open, reading and writing the line settings, one synchronous
// write, the input count with error clearing, a read of queued bytes, and
// close; beside them, identifying and reopening the device, describing a
// port, and a wake-up for input. The POSIX backend lives in posix/, the Win32
// one in win32/; the build picks one.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tonvale::platform {

// An operating-system handle; all bits set means "no port".
using PortHandle = std::intptr_t;
inline constexpr PortHandle InvalidPortHandle = -1;

// Parity and stop bits as a DCB counts them.
inline constexpr std::uint8_t NoParity = 0;
inline constexpr std::uint8_t OddParity = 1;
inline constexpr std::uint8_t EvenParity = 2;
inline constexpr std::uint8_t OneStopBit = 0;
inline constexpr std::uint8_t TwoStopBits = 2;

// The line settings the port logic reads and writes back. Whatever a backend
// does not expose here it keeps as the driver reports it, except what an 8-bit
// transparent line needs (on POSIX: raw mode, receiver on, modem-control lines
// ignored, no flow control). A special character of 0 is disabled.
struct LineSettings {
    std::int32_t BaudRate = 0;
    std::uint8_t ByteSize = 8;
    std::uint8_t Parity = NoParity;
    std::uint8_t StopBits = OneStopBit;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

// Whether Settings is a format that a serial port takes: 5 to 8 data bits,
// no, odd or even parity, one or two stop bits. Every backend refuses others.
bool IsLineFormat(const LineSettings& Settings);

// Every backend's write fails once the line has accepted no byte for this long.
inline constexpr std::chrono::milliseconds StallTime{1000};

// Why a call failed, as far as the caller can act on it.
enum class PortFault {
    None,
    Missing,  // no such device
    Busy,     // another program holds it
    Denied,   // no permission
    Stalled,  // the line took no byte for the stall time
    Gone,     // the device went away or the other side hung up
    Replaced, // another device is where the one opened was
    Failed,   // anything else
};

// Which failure it was, so that the user's side can word it in the user's
// language; what the words need travels beside it in PortError (Name,
// Other, Owner, Number, the system's words).
enum class PortWhy {
    None,
    System,           // the system's words alone
    AtPath,           // Name, and the system's words
    AtPathNeedsGroup, // the same, where the dialout group grants access
    // The port module's own.
    AlreadyOpen,    // one port per process
    NotOpen,        // no port is open
    NotOpened,      // the backend gave no reason
    ProbeNotOpened, // Name; the backend gave no reason
    SettingsUnread,
    SettingsRefused,
    WriteFailed,
    PartWritten, // the line took only part of the data
    DrainFailed,
    Vanished, // the device vanished or hung up
    // Finding the device again; Name is the device.
    NamesNoDevice,
    CannotReturn,
    LeadsNowhere,
    NowAnother, // Other: the label of what is there now, or Owner: its user's terminal
    LinkTookNumber,
    ChangedAfterCheck,
    LedElsewhere,
    // What the device at Name is not, or who holds it.
    NotAPort, // with the system's words
    PseudoTerminalMaster,
    NotATerminal, // Other: the device's class
    NotACharacterDevice,
    RefusedLink, // a link that another user made in a folder everyone may write
    HeldWithFlock,
    HeldExclusive,
    Held, // with the system's words
    // The line.
    Stalled,
    UnknownFormat,
    SettingsNotHeld,
    NotOurPort,
    NegativeInputCount,
    // Lock files: Name is the device, Other the lock file.
    LockedByProcess, // Number: the process
    LockUnreadable,  // with the system's words
    LockIsFolder,
    LockBeingTaken,
    LockStaleUnwritten,   // Number: seconds; Owner: its user; the system's words
    LockStaleEnded,       // Number: its process; Owner; the system's words
    LockStaleNoProcess,   // Number: what it names; Owner; the system's words
    LockFolderUnwritable, // Name: the folder; the system's words
    LockTemporaryNotMade, // Name: the folder; the system's words
    LockKeptComingBack,
};

// The step a failure stopped, where it frames the failure's own words.
enum class PortStep {
    None,
    Settings, // the port opened, but its line settings could not be applied
    NoReturn, // StepDevice went away, and nothing tells it from the next one
};

// A failure: its kind and what the words for it need, with the system's
// own words (strerror, FormatMessage) for SystemCode where a call gave them.
struct PortError {
    PortFault Fault = PortFault::None;
    PortWhy Why = PortWhy::None;
    std::string Name{};
    std::string Other{};
    std::string Owner{};
    std::int64_t Number = 0;
    int SystemCode = 0;
    std::string SystemText{};
    PortStep Step = PortStep::None;
    std::string StepDevice{};
    bool operator==(const PortError&) const = default;
};

// What tells a device apart from any other that may later appear under its
// name: a reopen after a replug takes only a device with the same Key.
struct DeviceIdentity {
    // For a USB adapter its ids, serial number and interface, or its place on
    // the bus when it has no serial number; for a device that carries no
    // identity of its own (a pseudo-terminal), only its owner.
    std::string Key;
    // For people: "1a86:7523"; empty when nothing is known.
    std::string Label;
    // For a pseudo-terminal, the login name of its user, which people are
    // told instead of a label ("a terminal of user nobody"); empty otherwise.
    std::string TerminalOwner;
    // False when the name can never lead back to the same device: a
    // pseudo-terminal named by its own node, whose number the system gives
    // to the next terminal that asks.
    bool CanReturn = true;
    // The device node found (on POSIX its number and place): an open after
    // the check must find this one, or it takes nothing. Empty where the
    // system has no such number.
    std::string Node;
    // For a device without an identity of its own, named through a link: the
    // link itself. Such a device comes back only through a link made again
    // since (as the virtual board's restart does): the same link leads to
    // whatever got the old device's number. Empty otherwise.
    std::string Route;
    // True when Key tells this device from every other wherever it appears
    // (USB ids with serial number or place on the bus, a UART's place, a
    // Windows device instance); false for one known by its name alone.
    bool Distinct = false;
};

// Wakes the port module when the line has something for it, so that an idle
// program need not poll. Destroying it ends the calls.
class InputWatch {
public:
    virtual ~InputWatch() = default;
};

class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    // The device that a port name ("COM3") stands for now: a path such as
    // /dev/ttyUSB0, or \\.\COM3; nullopt when it names none. A reopen after
    // a replug uses the device found at the first open, not a new lookup.
    virtual std::optional<std::string> ResolvePort(const std::string& Name) { return Name; }
    // Opens a device from ResolvePort for exclusive reading and writing.
    // Returns InvalidPortHandle when it does not exist, is held elsewhere, or
    // cannot be opened.
    virtual PortHandle OpenDevice(const std::string& Device) = 0;
    // ResolvePort, then OpenDevice; Device, when given, receives the device.
    PortHandle OpenPort(const std::string& Name, std::string* Device = nullptr);
    // Whether Name can be opened now: OpenPort, and ClosePort at once. The
    // failure, with its reason, when it cannot.
    PortError ProbePort(const std::string& Name);
    // The ports above COM9 that are present, as far as the system names them
    // without a probe of each of the 246; the port list probes COM1 to COM9
    // and these. None by default.
    virtual std::vector<std::uint8_t> PresentHighPorts() { return {}; }
    // What Device leads to now; nullopt when it leads to nothing. Where the
    // system keeps no record of its devices, the name is the identity.
    virtual std::optional<DeviceIdentity> IdentifyDevice(const std::string& Device) {
        DeviceIdentity ByName;
        ByName.Key = Device;
        return ByName;
    }
    // OpenDevice, but only when Device still leads to the device that Opened
    // describes: anything else is neither locked nor opened, and fails as
    // Replaced, with what was found, or as Missing.
    PortHandle ReopenDevice(const std::string& Device, const DeviceIdentity& Opened);
    // OpenDevice, and the device opened must be the one Found describes: one
    // that took its place after the check is closed without a byte written,
    // and the open fails as Replaced. Where the system gives an open device
    // no number to compare (Win32: a COM name that only the system and the
    // user's own session can point anywhere), this is OpenDevice.
    virtual PortHandle OpenIdentified(const std::string& Device, const DeviceIdentity& /*Found*/) {
        return OpenDevice(Device);
    }
    virtual bool GetLineSettings(PortHandle Port, LineSettings& Settings) = 0;
    // True only once the settings are in force; a rate or format that the
    // driver cannot take fails.
    virtual bool SetLineSettings(PortHandle Port, const LineSettings& Settings) = 0;
    // Synchronous and complete, paced and bounded in time as PacedWriter
    // writes (paced_writer.h); Written counts the bytes the line accepted,
    // also when the write fails.
    virtual bool WritePort(PortHandle Port, const char* Data, std::size_t Count,
                           std::size_t& Written) = 0;
    // Waits until the driver has handed all that was written to the line,
    // bounded as a write is (a queue that does not shrink for StallTime fails
    // as Stalled). Where nothing is queued, at once.
    virtual bool DrainPort(PortHandle /*Port*/) { return true; }
    // Number of received bytes waiting; clears the port's error state.
    virtual bool QueryInput(PortHandle Port, std::size_t& Waiting) = 0;
    // Never asked for more than is queued, so it does not wait for the line.
    virtual bool ReadPort(PortHandle Port, char* Buffer, std::size_t Count, std::size_t& Read) = 0;
    virtual bool ClosePort(PortHandle Port) = 0;

    // True once the port can never work again: the device was removed, its
    // node vanished, or the other side hung up. Cheap enough for every poll.
    virtual bool PortGone(PortHandle /*Port*/) { return false; }
    // Calls Ready from the thread's event loop whenever received bytes wait
    // on Port or its line hung up, for as long as that lasts, until the watch
    // is destroyed (which Ready itself may do). nullptr where the system
    // offers no such wake-up at a fair cost: the caller then polls.
    virtual std::unique_ptr<InputWatch> WatchInput(PortHandle /*Port*/,
                                                   std::function<void()> /*Ready*/) {
        return nullptr;
    }
    // What a person would call the device: for USB, product and serial
    // number ("FT232R USB UART A50285BI"); empty when nothing is known.
    virtual std::string DescribeDevice(const std::string& /*Device*/) { return {}; }
    // What the port list shows beside Name ("COM3"): by default the device
    // and its description ("/dev/ttyUSB0  FT232R USB UART A50285BI"); empty
    // when nothing is known of it.
    virtual std::string DescribePort(const std::string& Name);

    // The failure of the last call that failed and has not been taken
    // (TakeError); a call that succeeds leaves it alone.
    const PortError& LastError() const { return FLastError; }
    // The same, for the caller of the call that just failed: taken once, so
    // that no later failure finds it there.
    PortError TakeError() { return std::exchange(FLastError, {}); }

protected:
    // Notes a failure and returns false, so a failing call can end with it.
    bool Fail(PortError Error) {
        FLastError = std::move(Error);
        return false;
    }
    // A failure told by the system's words alone.
    bool Fail(PortFault Fault, std::string SystemText, int SystemCode = 0) {
        return Fail({.Fault = Fault,
                     .Why = PortWhy::System,
                     .SystemCode = SystemCode,
                     .SystemText = std::move(SystemText)});
    }

private:
    PortError FLastError;
};

// The backend of this operating system.
SerialBackend& SystemBackend();

// The backend the port module calls: the system's, unless a test selected
// another one.
SerialBackend& ActiveBackend();

// Selects Backend for every later call; nullptr returns to the system backend.
void SelectBackend(SerialBackend* Backend);

} // namespace tonvale::platform
