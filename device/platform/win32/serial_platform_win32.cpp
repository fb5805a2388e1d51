// The Win32 serial backend: CreateFileA, Get/SetCommState, WriteFile,
// ClearCommError, ReadFile, CloseHandle on a handle without overlapped I/O.
//
// Reads never wait: the read time-outs make ReadFile return at once with
// what is queued. Writes wait at most the stall time through the write
// time-out, so a peer that stops reading cannot hold the caller for ever.
// Before a write, LinePacer keeps what is in flight small (a clock at the
// port's rate, and the driver's output queue from ClearCommError), so that
// whatever the program sends next reaches the line soon after it.
//
// There is no input watch: an event for received bytes (WaitCommEvent) needs
// a handle opened for overlapped I/O, which would turn every read and write
// into an overlapped call with an event to wait on, and a pending wait that
// each close must cancel. The port module's 20 ms poll, one ClearCommError
// on an idle line, costs less than that and keeps the synchronous calls.

#include "device/platform/line_pacer.h"
#include "device/platform/serial_platform.h"
#include "device/platform/win32/port_description.h"
#include "device/platform/win32/setupapi_ports.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <windows.h> // with mmsystem: timeBeginPeriod

namespace tonvale::platform {
namespace {

using Clock = std::chrono::steady_clock;

// The stall time as the write time-out counts it.
constexpr auto StallTimeMs = static_cast<DWORD>(StallTime.count());
// While the line is stalled, a write only gets a first try of this long.
constexpr DWORD StalledTryMs = 1;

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
    return Message.empty() ? "system error " + std::to_string(Error) : Message;
}

// The port's own name for messages: COM3, not \\.\COM3.
std::string ShortName(const std::string& Device) {
    return Device.starts_with(DevicePrefix) ? Device.substr(DevicePrefix.size()) : Device;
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

// Bytes the driver still holds for the line; -1 when it cannot tell.
long long QueuedForLine(HANDLE Handle) {
    DWORD Errors = 0;
    COMSTAT Status{};
    return ::ClearCommError(Handle, &Errors, &Status) ? Status.cbOutQue : -1;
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

std::optional<std::size_t> Reported(long long Queued) {
    return Queued >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(Queued))
                       : std::nullopt;
}

// What a write remembers of the line between calls.
struct LineState {
    bool Stalled = false;
    long long QueuedAtStall = -1;
    DWORD WriteTimeoutMs = 0; // the write time-out in force now
    LinePacer Pacer;
    bool RateKnown = false; // set by the line settings, or read at the first write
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

bool ValidFormat(const LineSettings& Settings) {
    return Settings.BaudRate > 0 && Settings.ByteSize >= 5 && Settings.ByteSize <= 8 &&
           (Settings.Parity == NoParity || Settings.Parity == OddParity ||
            Settings.Parity == EvenParity) &&
           (Settings.StopBits == OneStopBit || Settings.StopBits == TwoStopBits);
}

// Binary and transparent, as the POSIX backend's raw mode: no flow control
// in either direction, modem lines ignored, no byte replaced or dropped, and
// a line error does not block later calls.
void MakeTransparent(DCB& Line) {
    Line.fBinary = TRUE;
    Line.fParity = FALSE;
    Line.fOutxCtsFlow = FALSE;
    Line.fOutxDsrFlow = FALSE;
    Line.fDsrSensitivity = FALSE;
    Line.fOutX = FALSE;
    Line.fInX = FALSE;
    Line.fErrorChar = FALSE;
    Line.fNull = FALSE;
    Line.fAbortOnError = FALSE;
    if (Line.fDtrControl == DTR_CONTROL_HANDSHAKE)
        Line.fDtrControl = DTR_CONTROL_ENABLE;
    if (Line.fRtsControl == RTS_CONTROL_HANDSHAKE || Line.fRtsControl == RTS_CONTROL_TOGGLE)
        Line.fRtsControl = RTS_CONTROL_ENABLE;
}

LineSettings ToLineSettings(const DCB& Line) {
    LineSettings Settings;
    Settings.BaudRate = static_cast<std::int32_t>(
        std::min<DWORD>(Line.BaudRate, std::numeric_limits<std::int32_t>::max()));
    Settings.ByteSize = Line.ByteSize;
    Settings.Parity = Line.Parity;
    Settings.StopBits = Line.StopBits;
    Settings.XonChar = Line.XonChar;
    Settings.XoffChar = Line.XoffChar;
    Settings.ErrorChar = Line.ErrorChar;
    Settings.EofChar = Line.EofChar;
    Settings.EvtChar = Line.EvtChar;
    return Settings;
}

void ApplyLineSettings(DCB& Line, const LineSettings& Settings) {
    Line.BaudRate = static_cast<DWORD>(Settings.BaudRate);
    Line.ByteSize = Settings.ByteSize;
    Line.Parity = Settings.Parity;
    Line.StopBits = Settings.StopBits;
    Line.XonChar = Settings.XonChar;
    Line.XoffChar = Settings.XoffChar;
    Line.ErrorChar = Settings.ErrorChar;
    Line.EofChar = Settings.EofChar;
    Line.EvtChar = Settings.EvtChar;
    MakeTransparent(Line);
}

// Whether the comm calls work on Handle; GetLastError tells why not.
bool TakesLineSettings(HANDLE Handle) {
    DCB Current{};
    Current.DCBlength = sizeof(Current);
    return ::GetCommState(Handle, &Current) != 0;
}

// SetCommState can succeed with less than was asked; only reading the line
// back tells whether all of it is in force.
bool HoldsLineSettings(const DCB& Wanted, const DCB& Actual) {
    return Actual.BaudRate == Wanted.BaudRate && Actual.ByteSize == Wanted.ByteSize &&
           Actual.Parity == Wanted.Parity && Actual.StopBits == Wanted.StopBits &&
           Actual.fBinary == Wanted.fBinary && Actual.fOutxCtsFlow == Wanted.fOutxCtsFlow &&
           Actual.fOutxDsrFlow == Wanted.fOutxDsrFlow && Actual.fOutX == Wanted.fOutX &&
           Actual.fInX == Wanted.fInX && Actual.fRtsControl != RTS_CONTROL_HANDSHAKE &&
           Actual.fDtrControl != DTR_CONTROL_HANDSHAKE;
}

class Win32Backend final : public SerialBackend {
public:
    // "COMn" is the port as Windows names it; the device namespace prefix
    // also reaches COM10 and above.
    std::optional<std::string> ResolvePort(const std::string& Name) override {
        const std::string_view Digits =
            std::string_view(Name).substr(std::min<std::size_t>(3, Name.size()));
        const bool IsComName =
            Name.starts_with("COM") && !Digits.empty() && Digits.size() <= 3 && Digits[0] != '0' &&
            std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; });
        if (!IsComName)
            return std::nullopt;
        return std::string(DevicePrefix) + Name;
    }

    // The friendly name and USB ids that SetupAPI knows; the device path
    // \\.\COMn would tell a person nothing that COMn does not.
    std::string DescribePort(const std::string& Name) override {
        return win32::DescribePort(Name, win32::ListPortDevices());
    }

    PortHandle OpenDevice(const std::string& Device) override {
        const HANDLE Handle = ::CreateFileA(Device.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (Handle == INVALID_HANDLE_VALUE) {
            const DWORD Error = ::GetLastError();
            Fail(OpenFault(Error), ShortName(Device) + ": " + SystemText(Error));
            return InvalidPortHandle;
        }
        // A device on which the comm calls fail (a printer, a file, a pipe)
        // would take the frames and deliver none: it is no port, as if
        // missing.
        if (!TakesLineSettings(Handle)) {
            const DWORD Error = ::GetLastError();
            ::CloseHandle(Handle);
            Fail(PortFault::Missing,
                 ShortName(Device) + ": " + NotAPortText + ": " + SystemText(Error));
            return InvalidPortHandle;
        }
        // Without its time-outs a write could wait for ever and a read for
        // the line: a port that refuses them is not used.
        if (!SetTimeouts(Handle, StallTimeMs)) {
            const DWORD Error = ::GetLastError();
            ::CloseHandle(Handle);
            Fail(PortFault::Failed, ShortName(Device) + ": " + SystemText(Error));
            return InvalidPortHandle;
        }
        LineState Line;
        Line.WriteTimeoutMs = StallTimeMs;
        FPorts[ToPort(Handle)] = Line;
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
        Settings = ToLineSettings(Line);
        return true;
    }

    // Every field that LineSettings does not carry goes back as the driver
    // reported it, except what a transparent line needs.
    bool SetLineSettings(PortHandle Port, const LineSettings& Settings) override {
        if (!ValidFormat(Settings))
            return Fail(PortFault::Failed, UnknownFormatText);
        DCB Wanted{};
        Wanted.DCBlength = sizeof(Wanted);
        if (!::GetCommState(ToHandle(Port), &Wanted))
            return CallFailed(::GetLastError());
        ApplyLineSettings(Wanted, Settings);
        if (!::SetCommState(ToHandle(Port), &Wanted))
            return CallFailed(::GetLastError());
        DCB Actual{};
        Actual.DCBlength = sizeof(Actual);
        const bool Applied =
            ::GetCommState(ToHandle(Port), &Actual) && HoldsLineSettings(Wanted, Actual);
        if (!Applied)
            Fail(PortFault::Failed, NotTakenText);
        // Writes pace at the rate in force; after a failure, part of the
        // change may have taken, so the next write reads it from the line.
        const auto Open = FPorts.find(Port);
        if (Open != FPorts.end()) {
            Open->second.RateKnown = Applied;
            if (Applied)
                Open->second.Pacer.SetRate(Clock::now(), LineBytesPerSecond(Settings));
        }
        return Applied;
    }

    bool WritePort(PortHandle Port, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Written = 0;
        const HANDLE Handle = ToHandle(Port);
        LineState& Line = FPorts[Port];
        if (Count == 0) {
            DWORD None = 0;
            return ::WriteFile(Handle, Data, 0, &None, nullptr) || CallFailed(::GetLastError());
        }
        // A handle whose device has gone may still take WriteFile calls that
        // only time out; such a write fails at once, as gone.
        if (const DWORD Error = GoneError(Handle); Error != ERROR_SUCCESS)
            return CallFailed(Error);
        if (Line.Stalled && Drained(Handle, Line.QueuedAtStall))
            Line.Stalled = false;
        if (!Line.RateKnown)
            ReadRate(Handle, Line);
        // The whole write goes to the driver once the line has room; only
        // what is already in flight is waited for.
        if (!WaitPaced(Handle, Line))
            return Fail(PortFault::Stalled, StalledText);
        while (Written < Count) {
            // A line that is still stalled gets no time at all: the write
            // fails at once unless its first try is taken.
            if (!UseWriteTimeout(Handle, Line, Line.Stalled ? StalledTryMs : StallTimeMs))
                return CallFailed(::GetLastError());
            const long long QueuedBefore = QueuedForLine(Handle);
            const DWORD Piece = static_cast<DWORD>(
                std::min<std::size_t>(Count - Written, std::numeric_limits<DWORD>::max()));
            DWORD Done = 0;
            const auto Started = Clock::now();
            const BOOL Ok = ::WriteFile(Handle, Data + Written, Piece, &Done, nullptr);
            Written += Done;
            // Counted from the call's start: a driver whose WriteFile returns
            // once the bytes are on the wire must not have them counted twice.
            Line.Pacer.Sent(Started, Done);
            if (!Ok)
                return CallFailed(::GetLastError());
            if (Done > 0 || Drained(Handle, QueuedBefore)) {
                // The line moves: the rest gets a whole stall time again.
                Line.Stalled = false;
                continue;
            }
            if (const DWORD Error = GoneError(Handle); Error != ERROR_SUCCESS)
                return CallFailed(Error);
            MarkStalled(Handle, Line);
            return Fail(PortFault::Stalled, StalledText);
        }
        return true;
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
        return ::CloseHandle(ToHandle(Port)) ||
               Fail(PortFault::Failed, SystemText(::GetLastError()));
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
    // The rate of a line whose settings were not applied by us: what the
    // driver has now; a port whose settings cannot be read is not paced.
    static void ReadRate(HANDLE Handle, LineState& Line) {
        DCB Current{};
        Current.DCBlength = sizeof(Current);
        const double Rate =
            ::GetCommState(Handle, &Current) ? LineBytesPerSecond(ToLineSettings(Current)) : 0.0;
        Line.Pacer.SetRate(Clock::now(), Rate);
        Line.RateKnown = true;
    }

    // Waits until no more than the pacer's bound is in flight; false, and the
    // line marked stalled, once the driver's queue has held the write without
    // draining for the stall time. A stalled line is not paced: its first try
    // decides.
    static bool WaitPaced(HANDLE Handle, LineState& Line) {
        auto Deadline = Clock::now() + StallTime;
        long long QueuedBefore = QueuedForLine(Handle);
        while (!Line.Stalled) {
            const long long Queued = QueuedForLine(Handle);
            const auto Now = Clock::now();
            const auto Wait = Line.Pacer.WaitBefore(Now, Reported(Queued));
            if (Wait <= Clock::duration::zero())
                return true;
            // Waiting on the line clock is waiting on time, which always
            // passes; only a driver's queue that does not drain is a stall.
            const bool DriverHolds = Line.Pacer.WaitBefore(Now, std::nullopt) < Wait;
            if (!DriverHolds || (QueuedBefore >= 0 && Queued < QueuedBefore)) {
                Deadline = Now + StallTime;
                QueuedBefore = Queued;
            } else if (Now >= Deadline) {
                MarkStalled(Handle, Line);
                return false;
            }
            const Clock::duration Slice =
                DriverHolds ? std::min<Clock::duration>(Wait, LinePacer::DriverRecheck) : Wait;
            std::this_thread::sleep_for(std::min<Clock::duration>(Slice, Deadline - Now));
        }
        return true;
    }

    static void MarkStalled(HANDLE Handle, LineState& Line) {
        Line.Stalled = true;
        Line.QueuedAtStall = QueuedForLine(Handle);
        // The peer has not kept the line's pace; the clock's count means
        // nothing once it reads again.
        Line.Pacer.Restart();
    }

    // Reads, writes and queries share their failures: a vanished device is
    // gone for good, anything else may pass.
    bool CallFailed(DWORD Error) {
        return Fail(MeansGone(Error) ? PortFault::Gone : PortFault::Failed, SystemText(Error));
    }

    // The driver's queue shrank since Before: the line carries our bytes.
    static bool Drained(HANDLE Handle, long long Before) {
        const long long Now = QueuedForLine(Handle);
        return Before >= 0 && Now >= 0 && Now < Before;
    }

    // Sets the write time-out only when it changes: one call per state change,
    // not per write.
    static bool UseWriteTimeout(HANDLE Handle, LineState& Line, DWORD TimeoutMs) {
        if (Line.WriteTimeoutMs == TimeoutMs)
            return true;
        if (!SetTimeouts(Handle, TimeoutMs))
            return false;
        Line.WriteTimeoutMs = TimeoutMs;
        return true;
    }

    std::map<PortHandle, LineState> FPorts; // per open port
};

} // namespace

SerialBackend& SystemBackend() {
    static Win32Backend Backend;
    return Backend;
}

} // namespace tonvale::platform
