// The Win32 serial backend: CreateFileA, Get/SetCommState, WriteFile,
// ClearCommError, ReadFile, CloseHandle on a handle without overlapped I/O.
//
// Reads never wait: the read time-outs make ReadFile return at once with
// what is queued. Writes go through the paced writer (paced_writer.h), over
// ClearCommError's output count and WriteFile with a time-out of one recheck
// slice, so a peer that stops reading cannot hold the caller for ever.
//
// There is no input watch: an event for received bytes (WaitCommEvent) needs
// a handle opened for overlapped I/O, which would turn every read and write
// into an overlapped call with an event to wait on, and a pending wait that
// each close must cancel. The port module's 20 ms poll, one ClearCommError
// on an idle line, costs less than that and keeps the synchronous calls.

#include "device/platform/com_port_name.h"
#include "device/platform/line_pacer.h"
#include "device/platform/paced_writer.h"
#include "device/platform/serial_platform.h"
#include "device/platform/win32/port_description.h"
#include "device/platform/win32/setupapi_ports.h"
#include "device/platform/win32/win32_line_settings.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <windows.h> // with mmsystem: timeBeginPeriod

namespace tonvale::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The stall time as the write time-out counts it.
constexpr auto StallTimeMs = static_cast<DWORD>(StallTime.count());
// The shortest write time-out: zero would mean none at all.
constexpr DWORD ShortestTryMs = 1;

constexpr std::string_view DevicePrefix = R"(\\.\)";

HANDLE ToHandle(PortHandle Port) {
    return reinterpret_cast<HANDLE>(Port);
}

PortHandle ToPort(HANDLE Handle) {
    return reinterpret_cast<PortHandle>(Handle);
}

std::string SystemText(DWORD Error) {
    char* Text = nullptr;
    const DWORD Length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Error, 0, reinterpret_cast<char*>(&Text), 0, nullptr);
    std::string Message = Length > 0 && Text != nullptr ? std::string(Text, Length) : std::string();
    ::LocalFree(Text);
    // The system's texts end in a full stop and a line break; strerror's don't.
    while (!Message.empty() && (Message.back() == '\n' || Message.back() == '\r' ||
                                Message.back() == ' ' || Message.back() == '.'))
        Message.pop_back();
    return Message; // empty: the user's side says "system error" and the number
}

// The port's own name for messages: COM3, not \\.\COM3.
std::string ShortName(const std::string& Device) {
    return Device.starts_with(DevicePrefix) ? Device.substr(DevicePrefix.size()) : Device;
}

// A failure of a call on Device, with the system's words for Error.
PortError DeviceError(PortFault Fault, PortWhy Why, const std::string& Device, DWORD Error) {
    return {.Fault = Fault,
            .Why = Why,
            .Name = ShortName(Device),
            .SystemCode = static_cast<int>(Error),
            .SystemText = SystemText(Error)};
}

// What a GetLastError from CreateFileA means to the caller. Windows answers
// a port that another program holds with "access denied".
PortFault OpenFault(DWORD Error) {
    switch (Error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
        return PortFault::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return PortFault::Busy;
    default:
        return PortFault::Failed;
    }
}

// A removed adapter answers calls on a handle that was open with these
// (Wine answers a hung-up pseudo-terminal with ERROR_NOT_READY).
// ERROR_OPERATION_ABORTED is not among them: it follows a line error while
// the driver aborts on errors, and ClearCommError ends it.
bool MeansGone(DWORD Error) {
    switch (Error) {
    case ERROR_BAD_COMMAND:
    case ERROR_DEVICE_REMOVED:
    case ERROR_ACCESS_DENIED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_IO_DEVICE:
    case ERROR_BROKEN_PIPE:
        return true;
    default:
        return false;
    }
}

// The error that shows the device behind Handle gone, or ERROR_SUCCESS.
DWORD GoneError(HANDLE Handle) {
    DWORD Errors = 0;
    COMSTAT Status{};
    if (::ClearCommError(Handle, &Errors, &Status))
        return ERROR_SUCCESS;
    const DWORD Error = ::GetLastError();
    return MeansGone(Error) ? Error : ERROR_SUCCESS;
}

// What the backend keeps of each open port.
struct OpenPortState {
    PacedWriter Writer;
    DWORD WriteTimeoutMs = 0; // the write time-out in force now
};

bool SetTimeouts(HANDLE Handle, DWORD WriteTimeoutMs) {
    COMMTIMEOUTS Timeouts{};
    // MAXDWORD with zero totals: ReadFile returns at once with what is queued.
    Timeouts.ReadIntervalTimeout = MAXDWORD;
    Timeouts.ReadTotalTimeoutMultiplier = 0;
    Timeouts.ReadTotalTimeoutConstant = 0;
    Timeouts.WriteTotalTimeoutMultiplier = 0;
    Timeouts.WriteTotalTimeoutConstant = WriteTimeoutMs;
    return ::SetCommTimeouts(Handle, &Timeouts) != 0;
}

// A COM name that the system lists with no device behind it (Wine: a port
// in its Ports key whose link leads nowhere) opens, but the handle cannot
// even tell what kind of device it is: that port is not there, as Windows'
// CreateFileA says of a COMn it does not have. A real device, a port or
// not, always has a kind.
bool HasNoDevice(HANDLE Handle) {
    ::SetLastError(NO_ERROR);
    return ::GetFileType(Handle) == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR;
}

// Whether the comm calls work on Handle; GetLastError tells why not.
bool TakesLineSettings(HANDLE Handle) {
    DCB Current{};
    Current.DCBlength = sizeof(Current);
    return ::GetCommState(Handle, &Current) != 0;
}

class Win32Backend final : public SerialBackend {
public:
    // "COMn" is the port as Windows names it; the device namespace prefix
    // also reaches COM10 and above.
    std::optional<std::string> ResolvePort(const std::string& Name) override {
        const auto Number = ComPortNumber(Name);
        if (!Number)
            return std::nullopt;
        return std::string(DevicePrefix) + ComPortName(*Number);
    }

    // The ports that SetupAPI lists, as the descriptions read them.
    std::vector<std::uint8_t> PresentHighPorts() override {
        return win32::HighPortNumbers(win32::ListPortDevices());
    }

    // The friendly name and USB ids that SetupAPI knows; the device path
    // \\.\COMn would tell a person nothing that COMn does not.
    std::string DescribePort(const std::string& Name) override {
        return win32::DescribePort(Name, win32::ListPortDevices());
    }

    // By device instance, as SetupAPI knows it. Where it lists no serial
    // device at all (Wine), the name is all there is to go by.
    std::optional<DeviceIdentity> IdentifyDevice(const std::string& Device) override {
        const auto Devices = win32::ListPortDevices();
        if (Devices.empty())
            return SerialBackend::IdentifyDevice(Device);
        return win32::PortIdentity(ShortName(Device), Devices);
    }

    PortHandle OpenDevice(const std::string& Device) override {
        const HANDLE Handle = ::CreateFileA(Device.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Handle == INVALID_HANDLE_VALUE) {
            const DWORD Error = ::GetLastError();
            // A COM port refuses a second open with "Access is denied",
            // which would send the user after permissions.
            const PortFault Fault = OpenFault(Error);
            Fail(DeviceError(Fault, Fault == PortFault::Busy ? PortWhy::Held : PortWhy::AtPath,
                             Device, Error));
            return InvalidPortHandle;
        }
        if (HasNoDevice(Handle)) {
            ::CloseHandle(Handle);
            Fail(DeviceError(PortFault::Missing, PortWhy::AtPath, Device, ERROR_FILE_NOT_FOUND));
            return InvalidPortHandle;
        }
        // A device on which the comm calls fail (a printer, a file, a pipe)
        // would take the frames and deliver none: it is no port, as if
        // missing.
        if (!TakesLineSettings(Handle)) {
            const DWORD Error = ::GetLastError();
            ::CloseHandle(Handle);
            Fail(DeviceError(PortFault::Missing, PortWhy::NotAPort, Device, Error));
            return InvalidPortHandle;
        }
        // Without its time-outs a write could wait for ever and a read for
        // the line: a port that refuses them is not used.
        if (!SetTimeouts(Handle, StallTimeMs)) {
            const DWORD Error = ::GetLastError();
            ::CloseHandle(Handle);
            Fail(DeviceError(PortFault::Failed, PortWhy::AtPath, Device, Error));
            return InvalidPortHandle;
        }
        FPorts[ToPort(Handle)].WriteTimeoutMs = StallTimeMs;
        // The pacer's waits are a few milliseconds; the system's default
        // sleep granularity (15.6 ms) would make them several times as long.
        ::timeBeginPeriod(1);
        return ToPort(Handle);
    }

    bool GetLineSettings(PortHandle Port, LineSettings& Settings) override {
        DCB Line{};
        Line.DCBlength = sizeof(Line);
        if (!::GetCommState(ToHandle(Port), &Line))
            return CallFailed(::GetLastError());
        Settings = win32::ToLineSettings(Line);
        return true;
    }

    bool SetLineSettings(PortHandle Port, const LineSettings& Settings) override {
        DCB Wanted{};
        Wanted.DCBlength = sizeof(Wanted);
        if (!::GetCommState(ToHandle(Port), &Wanted))
            return CallFailed(::GetLastError());
        if (!win32::ApplyLineSettings(Wanted, Settings))
            return Fail({.Fault = PortFault::Failed, .Why = PortWhy::UnknownFormat});
        if (!::SetCommState(ToHandle(Port), &Wanted))
            return CallFailed(::GetLastError());
        DCB Actual{};
        Actual.DCBlength = sizeof(Actual);
        const bool Applied =
            ::GetCommState(ToHandle(Port), &Actual) && win32::HoldsLineSettings(Wanted, Actual);
        if (!Applied)
            Fail({.Fault = PortFault::Failed, .Why = PortWhy::SettingsNotHeld});
        // Writes pace at the rate in force; after a failure, part of the
        // change may have taken, so the next write reads it from the line.
        if (const auto Open = FPorts.find(Port); Open != FPorts.end())
            Open->second.Writer.SetRate(
                Clock::now(), Applied ? std::optional(LineBytesPerSecond(Settings)) : std::nullopt);
        return Applied;
    }

    bool WritePort(PortHandle Port, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Written = 0;
        const HANDLE Handle = ToHandle(Port);
        OpenPortState& State = FPorts[Port];
        if (Count == 0) {
            DWORD None = 0;
            return ::WriteFile(Handle, Data, 0, &None, nullptr) || CallFailed(::GetLastError());
        }
        // A handle whose device has gone may still take WriteFile calls that
        // only time out; such a write fails at once, as gone.
        if (const DWORD Error = GoneError(Handle); Error != ERROR_SUCCESS)
            return CallFailed(Error);
        Win32Line Line(Handle, State, *this);
        return Completed(State.Writer.Write(Line, Data, Count, Written));
    }

    bool DrainPort(PortHandle Port) override {
        OpenPortState& State = FPorts[Port];
        Win32Line Line(ToHandle(Port), State, *this);
        return Completed(State.Writer.Drain(Line));
    }

    // ClearCommError also clears the port's error state, so I/O goes on
    // after a framing or overrun error.
    bool QueryInput(PortHandle Port, std::size_t& Waiting) override {
        DWORD Errors = 0;
        COMSTAT Status{};
        if (!::ClearCommError(ToHandle(Port), &Errors, &Status))
            return CallFailed(::GetLastError());
        Waiting = Status.cbInQue;
        return true;
    }

    bool ReadPort(PortHandle Port, char* Buffer, std::size_t Count, std::size_t& Read) override {
        Read = 0;
        while (Read < Count) {
            const DWORD Piece = static_cast<DWORD>(
                std::min<std::size_t>(Count - Read, std::numeric_limits<DWORD>::max()));
            DWORD Done = 0;
            if (!::ReadFile(ToHandle(Port), Buffer + Read, Piece, &Done, nullptr))
                return CallFailed(::GetLastError());
            if (Done == 0)
                return true; // nothing more queued: the caller sees the short count
            Read += Done;
        }
        return true;
    }

    bool ClosePort(PortHandle Port) override {
        if (FPorts.erase(Port) > 0)
            ::timeEndPeriod(1);
        return ::CloseHandle(ToHandle(Port)) || SystemFailed(PortFault::Failed, ::GetLastError());
    }

    // A removed adapter leaves its handle open, but every status call on it
    // fails with one of the errors of MeansGone.
    bool PortGone(PortHandle Port) override {
        if (GoneError(ToHandle(Port)) != ERROR_SUCCESS)
            return true;
        DWORD Modem = 0;
        return !::GetCommModemStatus(ToHandle(Port), &Modem) && MeansGone(::GetLastError());
    }

private:
    // A write's or a drain's outcome as a result; the backend noted a failure.
    bool Completed(PacedWriter::Outcome Outcome) {
        return Outcome == PacedWriter::Outcome::Done ||
               (Outcome == PacedWriter::Outcome::Stalled &&
                Fail({.Fault = PortFault::Stalled, .Why = PortWhy::Stalled}));
    }

    // The handle as the paced writer sees it. ClearCommError counts what
    // the driver holds; WriteFile waits for room by itself, up to the write
    // time-out.
    class Win32Line final : public PacedLine {
    public:
        Win32Line(HANDLE Handle, OpenPortState& State, Win32Backend& Backend)
            : FHandle(Handle), FState(State), FBackend(Backend) {}

        std::optional<std::size_t> Queued() override {
            DWORD Errors = 0;
            COMSTAT Status{};
            if (!::ClearCommError(FHandle, &Errors, &Status))
                return std::nullopt;
            return Status.cbOutQue;
        }
        bool Write(const char* Data, std::size_t Count, Duration Timeout,
                   std::size_t& Taken) override {
            Taken = 0;
            const auto Ms = std::chrono::ceil<std::chrono::milliseconds>(Timeout).count();
            // Set only when it changes: one call per change, not per write.
            const DWORD TimeoutMs = std::max<DWORD>(ShortestTryMs, static_cast<DWORD>(Ms));
            if (FState.WriteTimeoutMs != TimeoutMs && !SetTimeouts(FHandle, TimeoutMs))
                return FBackend.CallFailed(::GetLastError());
            FState.WriteTimeoutMs = TimeoutMs;
            const DWORD Piece =
                static_cast<DWORD>(std::min<std::size_t>(Count, std::numeric_limits<DWORD>::max()));
            DWORD Done = 0;
            const BOOL Ok = ::WriteFile(FHandle, Data, Piece, &Done, nullptr);
            Taken = Done;
            if (!Ok)
                return FBackend.CallFailed(::GetLastError());
            if (const DWORD Error = Done == 0 ? GoneError(FHandle) : ERROR_SUCCESS;
                Error != ERROR_SUCCESS)
                return FBackend.CallFailed(Error);
            return true;
        }
        bool WaitWritable(Duration) override { return true; }
        // A port whose settings cannot be read is not paced.
        double BytesPerSecond() override {
            DCB Current{};
            Current.DCBlength = sizeof(Current);
            return ::GetCommState(FHandle, &Current)
                       ? LineBytesPerSecond(win32::ToLineSettings(Current))
                       : 0.0;
        }

    private:
        HANDLE FHandle;
        OpenPortState& FState;
        Win32Backend& FBackend;
    };

    // Reads, writes and queries share their failures: a vanished device is
    // gone for good, anything else may pass.
    bool CallFailed(DWORD Error) {
        return SystemFailed(MeansGone(Error) ? PortFault::Gone : PortFault::Failed, Error);
    }

    bool SystemFailed(PortFault Fault, DWORD Error) {
        return Fail(Fault, SystemText(Error), static_cast<int>(Error));
    }

    std::map<PortHandle, OpenPortState> FPorts; // per open port
};

} // namespace

SerialBackend& SystemBackend() {
    static Win32Backend Backend;
    return Backend;
}

} // namespace tonvale::platform
