#pragma once

// The process's only access to the serial line: at most one open COM port for
// the whole process, module routines over it, and TSimple232, which drains
// what the line receives from the thread's event loop: woken by the platform
// when bytes come, or by a 20 ms poll where the platform cannot tell.

#include "device/byte_string.h"
#include "device/platform/com_port_name.h"
#include "device/platform/serial_platform.h"
#include "device/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace tonvale {

using TComError = platform::PortError;
using TComFault = platform::PortFault;
using TDeviceIdentity = platform::DeviceIdentity;

// A routine's Boolean result, and when it is false, why: the kind of
// failure and what words for it need (ui/line words it). It stands wherever
// the Boolean does.
using TComResult = TResult<void, TComError>;

// Module routines; all act on the one port of the process.
// Opens "COM<Port>" exclusively; refused while any port is open.
TComResult OpenComPort(std::uint8_t Port);
bool CloseComPort();
// The ports that can be opened now, as "2,5,12": of COM1 to COM9 and of the
// higher ones that the system names (SerialBackend::PresentHighPorts);
// empty while a port is open.
void ListComPorts(std::string& List);
// The device that COM<Port> stands for now and, where known, what it is, for
// people to read: "/dev/ttyUSB0  FT232R USB UART A50285BI" on Linux, "USB
// Serial Port  0403:6001 A50285BI" on Windows; empty when nothing is known.
std::string ComPortDevice(std::uint8_t Port);
// What COM<Port> leads to now, found without opening it: the device and
// its identity; nullopt when the name leads to nothing.
struct TPortDevice {
    std::string Device;
    TDeviceIdentity Identity;
};
std::optional<TPortDevice> IdentifyComPort(std::uint8_t Port);
// Whether COM<Port> can be opened now, opened and closed at once (refused
// while a port of ours is open); Fault None when it can.
TComError ProbeComPort(std::uint8_t Port);
// The ports a search for a device looks at, in order: COM1 to COM9 and the
// higher ones that the system names.
std::vector<std::uint8_t> ComPortsToSearch();
// What tells Found from every other device for a second start: its own
// identity where it has one (wherever it is plugged in), else its node, else
// its name. Two devices that give the same text are the same device.
std::string SameDeviceKey(const TPortDevice& Found);
// Baud, 8 data bits, no parity, one stop bit, special characters off.
TComResult ConfigureComPort(std::int32_t Baud);
// All of Data in one synchronous write, whatever its length.
bool WriteComPort(const ByteString& Data);
bool ComBytesWaiting(std::int32_t& Count);
// What is waiting, at most 65,536 bytes; the rest stays for the next read.
bool ReadComPort(ByteString& Data);

// Beyond the routines above: what the link needs to keep the board in step
// when the line misbehaves.
// As WriteComPort; Written counts the bytes the line accepted, even on failure.
TComResult WriteComPort(const ByteString& Data, std::size_t& Written);
// True once the open port can never work again (removed, hung up).
bool ComPortGone();
// Waits until the driver has handed every byte written to the line, bounded
// as a write: fails as stalled once its queue has not moved for a second.
TComResult DrainComPort();
// Why the last ListComPorts left ports out: the most telling failure among
// its probes (no permission before in use before missing).
TComError ComListError();

class TSimple232;
using TReceiveEvent = std::function<void(TSimple232& Sender, const ByteString& Data)>;

class TSimple232 {
public:
    TSimple232();
    ~TSimple232();
    TSimple232(const TSimple232&) = delete;
    TSimple232& operator=(const TSimple232&) = delete;

    // Opens Port and sets its line; a port whose line settings are not in
    // force when read back is closed again, before any byte, and fails.
    TComResult Open(std::uint8_t Port, std::int32_t Baud);
    bool Close();
    bool IsOpen() const;
    void Send(const ByteString& Data);
    void PollReceive();
    void OnReceive(TReceiveEvent Handler);

    // Opens the device of the last successful Open again, with its rate; the
    // same device even where its COM number would now name another, and only
    // while it is the device that was opened: another one on its node, or
    // behind its link, is not touched (the result says what was found). A
    // device with an identity of its own that now sits on another node is
    // followed there.
    TComResult Reopen();
    // The COM number of the last successful Open, or the one a reopen found
    // the same device on.
    std::uint8_t PortNumber() const;
    // The device of the last successful Open, and whether it can come back.
    const std::string& Device() const;
    // What it was when opened; an empty Key before any open.
    const TDeviceIdentity& Identity() const;
    // The device of the last successful Open as it is now (its node may have
    // changed behind a link made again), or as it was opened where it leads
    // nowhere now.
    TPortDevice HeldDevice() const;
    bool CanReturn() const;
    // Send that tells how it went: false when the line did not take all of
    // Data; Written counts what it took.
    TComResult Write(const ByteString& Data, std::size_t& Written);
    // DrainComPort, for a caller that closes the port once all has gone out.
    TComResult Drain();
    // Called after every drain of the port (its input came, or a poll ran)
    // and on every tick that TickEvery asks for, whether or not a port is open.
    void OnTick(std::function<void()> Handler);
    // Ticks every Interval as well, until called with zero: for what must be
    // tried again while no byte comes (a stalled line, a port to look for).
    void TickEvery(std::chrono::milliseconds Interval);

    // For the port module: the port has input, or a poll or tick is due.
    void Drained();
    // For the port module: whether this object must poll the open port.
    void SetPolling(bool Polling);

private:
    void UpdateTimer();

    std::unique_ptr<QTimer> FTimer;
    TReceiveEvent FOnReceive;
    std::function<void()> FOnTick;
    std::int32_t FBaud = 0;
    bool FPolling = false;
    std::chrono::milliseconds FTickInterval{0};
};

} // namespace tonvale
