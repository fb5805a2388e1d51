#include "device/simple232.h"

#include "device/platform/serial_platform.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace tonvale {
namespace {

// What the module knows of the port it holds and of the last listing.
struct TComModule {
    // The one open port of the process, or InvalidPortHandle.
    platform::PortHandle ComHandle = platform::InvalidPortHandle;
    // The device behind the last port that OpenComPort opened: a reopen
    // goes to it. The probes of a listing do not change it.
    std::string ComDevice;
    // What it was when opened: a reopen takes only the same device again.
    TDeviceIdentity ComIdentity;
    // The COM number it was opened as, or found on again.
    std::uint8_t ComPort = 0;
    // The most telling failure of the last port listing.
    TComError ListError;
};
TComModule Module;
// The port objects alive, which drain the port between them.
std::vector<TSimple232*> PortObjects;
// Wakes them when the open port has input; none while no port is open, or
// where the platform has no such wake-up and they poll instead.
std::unique_ptr<platform::InputWatch> InputWatch;

// The most that one read takes; the rest waits for the next poll.
constexpr std::size_t TransferBufferSize = 65536;
constexpr int PollIntervalMs = 20;

bool PortIsOpen() {
    return Module.ComHandle != platform::InvalidPortHandle;
}

// What a user can act on comes first: a permission, then a port in use.
int Weight(TComFault Fault) {
    switch (Fault) {
    case TComFault::Denied:
        return 3;
    case TComFault::Busy:
        return 2;
    case TComFault::None:
        return 0;
    default:
        return 1;
    }
}

// The result of a backend call that just failed, with the reason it gave;
// Otherwise where it gave none.
TComResult Failure(platform::PortWhy Otherwise) {
    TComError Error = platform::ActiveBackend().TakeError();
    if (Error.Fault == TComFault::None)
        Error = {.Fault = TComFault::Failed, .Why = Otherwise};
    return {std::move(Error)};
}

// A failure the module finds itself, with its own reason: no backend call
// failed, so no reason of the backend's belongs to it (one port per process,
// so a refusal names no other program's hold).
TComResult OwnFailure(platform::PortWhy Why) {
    return {{.Fault = TComFault::Failed, .Why = Why}};
}

// Read while the device is ours, so it is the one that was opened; one that
// leads nowhere cannot come back.
void KeepDevice(const std::string& Device) {
    Module.ComDevice = Device;
    const auto Found = platform::ActiveBackend().IdentifyDevice(Device);
    Module.ComIdentity = Found.value_or(TDeviceIdentity{});
    if (!Found)
        Module.ComIdentity.CanReturn = false;
}

// Every object drains what the watch reports, as each poll would; the first
// one takes the bytes. A tick may close the port and with it the watch. A
// line that hung up wakes the watch for as long as the port stays open, so
// where nobody closes it the objects poll it instead.
void InputReady() {
    const std::vector<TSimple232*> Objects = PortObjects;
    for (TSimple232* Object : Objects)
        Object->Drained();
    if (!PortIsOpen() || InputWatch == nullptr ||
        !platform::ActiveBackend().PortGone(Module.ComHandle))
        return;
    InputWatch.reset();
    for (TSimple232* Object : PortObjects)
        Object->SetPolling(true);
}

// Called whenever the port opened or closed, and when the port objects change.
void PortChanged() {
    InputWatch.reset();
    if (PortIsOpen() && !PortObjects.empty())
        InputWatch = platform::ActiveBackend().WatchInput(Module.ComHandle, InputReady);
    for (TSimple232* Object : PortObjects)
        Object->SetPolling(PortIsOpen() && InputWatch == nullptr);
}

// Holds what an open or a reopen gave the module.
TComResult TakePort(platform::PortHandle Handle) {
    Module.ComHandle = Handle;
    PortChanged();
    return PortIsOpen() ? TComResult{} : Failure(platform::PortWhy::NotOpened);
}

// COM1 to COM9, then the higher ports that the system names.
std::vector<std::uint8_t> PortsToProbe() {
    std::vector<std::uint8_t> Ports;
    for (std::uint8_t Port = FirstComPort; Port <= LastProbedComPort; ++Port)
        Ports.push_back(Port);
    std::vector<std::uint8_t> High = platform::ActiveBackend().PresentHighPorts();
    std::sort(High.begin(), High.end());
    High.erase(std::unique(High.begin(), High.end()), High.end());
    for (const std::uint8_t Port : High)
        if (Port > LastProbedComPort)
            Ports.push_back(Port);
    return Ports;
}

} // namespace

TComResult OpenComPort(std::uint8_t Port) {
    if (PortIsOpen())
        return OwnFailure(platform::PortWhy::AlreadyOpen);
    std::string Device;
    const TComResult Opened =
        TakePort(platform::ActiveBackend().OpenPort(ComPortName(Port), &Device));
    if (Opened) {
        KeepDevice(Device);
        Module.ComPort = Port;
    }
    return Opened;
}

TComError ComListError() {
    return Module.ListError;
}

bool CloseComPort() {
    if (!PortIsOpen())
        return false;
    // The watch goes first: it must not outlive the descriptor it waits on.
    InputWatch.reset();
    const bool Closed = platform::ActiveBackend().ClosePort(Module.ComHandle);
    Module.ComHandle = platform::InvalidPortHandle;
    PortChanged();
    return Closed;
}

void ListComPorts(std::string& List) {
    List.clear();
    // Each probe takes its port exclusively for an instant, which the one
    // port of the process forbids while it is open.
    if (PortIsOpen()) {
        Module.ListError = OwnFailure(platform::PortWhy::AlreadyOpen).Error();
        return;
    }
    Module.ListError = {};
    for (const std::uint8_t Port : PortsToProbe()) {
        const TComError Probed = platform::ActiveBackend().ProbePort(ComPortName(Port));
        if (Probed.Fault == TComFault::None)
            List += std::to_string(Port) + ",";
        else if (Weight(Probed.Fault) > Weight(Module.ListError.Fault))
            Module.ListError = Probed;
    }
    if (!List.empty())
        List.pop_back();
}

std::optional<TPortDevice> IdentifyComPort(std::uint8_t Port) {
    platform::SerialBackend& Backend = platform::ActiveBackend();
    const auto Device = Backend.ResolvePort(ComPortName(Port));
    if (!Device)
        return std::nullopt;
    auto Identity = Backend.IdentifyDevice(*Device);
    if (!Identity)
        return std::nullopt;
    return TPortDevice{*Device, std::move(*Identity)};
}

TComError ProbeComPort(std::uint8_t Port) {
    if (PortIsOpen())
        return OwnFailure(platform::PortWhy::AlreadyOpen).Error();
    return platform::ActiveBackend().ProbePort(ComPortName(Port));
}

std::vector<std::uint8_t> ComPortsToSearch() {
    return PortsToProbe();
}

std::string SameDeviceKey(const TPortDevice& Found) {
    if (Found.Identity.Distinct)
        return "identity " + Found.Identity.Key;
    if (!Found.Identity.Node.empty())
        return "node " + Found.Identity.Node;
    return "name " + Found.Device;
}

std::string ComPortDevice(std::uint8_t Port) {
    return platform::ActiveBackend().DescribePort(ComPortName(Port));
}

TComResult ConfigureComPort(std::int32_t Baud) {
    if (!PortIsOpen())
        return OwnFailure(platform::PortWhy::NotOpen);
    platform::LineSettings Settings;
    if (!platform::ActiveBackend().GetLineSettings(Module.ComHandle, Settings))
        return Failure(platform::PortWhy::SettingsUnread);
    Settings.BaudRate = Baud;
    Settings.ByteSize = 8;
    Settings.Parity = platform::NoParity;
    Settings.StopBits = platform::OneStopBit;
    Settings.XonChar = 0;
    Settings.XoffChar = 0;
    Settings.ErrorChar = 0;
    Settings.EofChar = 0;
    Settings.EvtChar = 0;
    if (!platform::ActiveBackend().SetLineSettings(Module.ComHandle, Settings))
        return Failure(platform::PortWhy::SettingsRefused);
    return {};
}

// Straight from Data in one call, whatever its length: a fixed transfer
// buffer would cut a longer write short or overflow.
bool WriteComPort(const ByteString& Data) {
    std::size_t Written = 0;
    return WriteComPort(Data, Written).Ok();
}

TComResult WriteComPort(const ByteString& Data, std::size_t& Written) {
    Written = 0;
    if (!PortIsOpen())
        return OwnFailure(platform::PortWhy::NotOpen);
    if (!platform::ActiveBackend().WritePort(Module.ComHandle, Data.data(), Data.size(), Written))
        return Failure(platform::PortWhy::WriteFailed);
    if (Written < Data.size())
        return OwnFailure(platform::PortWhy::PartWritten);
    return {};
}

TComResult DrainComPort() {
    if (!PortIsOpen())
        return OwnFailure(platform::PortWhy::NotOpen);
    if (!platform::ActiveBackend().DrainPort(Module.ComHandle))
        return Failure(platform::PortWhy::DrainFailed);
    return {};
}

bool ComPortGone() {
    return PortIsOpen() && platform::ActiveBackend().PortGone(Module.ComHandle);
}

bool ComBytesWaiting(std::int32_t& Count) {
    Count = 0;
    if (!PortIsOpen())
        return false;
    std::size_t Waiting = 0;
    if (!platform::ActiveBackend().QueryInput(Module.ComHandle, Waiting))
        return false;
    Count = static_cast<std::int32_t>(
        std::min<std::size_t>(Waiting, std::numeric_limits<std::int32_t>::max()));
    return true;
}

bool ReadComPort(ByteString& Data) {
    Data.clear();
    if (!PortIsOpen())
        return false;
    std::int32_t Count = 0;
    if (!ComBytesWaiting(Count) || Count <= 0)
        return false;
    ByteString Buffer(std::min<std::size_t>(static_cast<std::size_t>(Count), TransferBufferSize),
                      '\0');
    std::size_t Read = 0;
    if (!platform::ActiveBackend().ReadPort(Module.ComHandle, Buffer.data(), Buffer.size(), Read) ||
        Read < Buffer.size())
        return false;
    Data = std::move(Buffer);
    return true;
}

TSimple232::TSimple232() : FTimer(std::make_unique<QTimer>()) {
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { Drained(); });
    PortObjects.push_back(this);
    PortChanged();
}

// The timer goes first, so no poll runs on a half-destroyed object; the port
// closes whichever object opened it.
TSimple232::~TSimple232() {
    FTimer.reset();
    std::erase(PortObjects, this);
    CloseComPort();
}

void TSimple232::Drained() {
    PollReceive();
    if (FOnTick)
        FOnTick();
}

void TSimple232::SetPolling(bool Polling) {
    FPolling = Polling;
    UpdateTimer();
}

void TSimple232::TickEvery(std::chrono::milliseconds Interval) {
    FTickInterval = Interval;
    UpdateTimer();
}

// A poll needs the poll's pace; a caller's ticks alone may come slower.
void TSimple232::UpdateTimer() {
    if (!FTimer)
        return;
    std::chrono::milliseconds Interval = FTickInterval;
    if (FPolling)
        Interval = Interval.count() > 0
                       ? std::min(Interval, std::chrono::milliseconds(PollIntervalMs))
                       : std::chrono::milliseconds(PollIntervalMs);
    if (Interval.count() <= 0) {
        FTimer->stop();
        return;
    }
    if (!FTimer->isActive() || FTimer->interval() != Interval.count())
        FTimer->start(static_cast<int>(Interval.count()));
}

namespace {

// A device that does not hold the line settings once they are set and read
// back is no line of ours (a console, a terminal of another kind): it is
// closed before any byte reaches it.
TComResult Configured(const TComResult& Opened, std::int32_t Baud) {
    if (!Opened)
        return Opened;
    const TComResult Settings = ConfigureComPort(Baud);
    if (Settings)
        return Settings;
    CloseComPort();
    TComError Error = Settings.Error();
    Error.Step = platform::PortStep::Settings;
    return Error;
}

} // namespace

TComResult TSimple232::Open(std::uint8_t Port, std::int32_t Baud) {
    const TComResult Opened = OpenComPort(Port);
    if (Opened)
        FBaud = Baud; // the rate of the device that Reopen opens again
    return Configured(Opened, Baud);
}

namespace {

// A device with an identity of its own may come back under another number
// (ttyUSB1 for ttyUSB0, COM5 for COM3): the one port that leads to the same
// identity is it. Nothing else is ever taken this way.
std::optional<TPortDevice> FindElsewhere(const TDeviceIdentity& Opened, const std::string& Old) {
    if (!Opened.Distinct)
        return std::nullopt;
    for (const std::uint8_t Port : PortsToProbe()) {
        auto Found = IdentifyComPort(Port);
        if (Found && Found->Device != Old && Found->Identity.Distinct &&
            Found->Identity.Key == Opened.Key) {
            Module.ComPort = Port;
            return Found;
        }
    }
    return std::nullopt;
}

} // namespace

TComResult TSimple232::Reopen() {
    if (PortIsOpen())
        return OwnFailure(platform::PortWhy::AlreadyOpen);
    platform::SerialBackend& Backend = platform::ActiveBackend();
    TComResult Opened = TakePort(Backend.ReopenDevice(Module.ComDevice, Module.ComIdentity));
    if (!Opened) {
        if (const auto Moved = FindElsewhere(Module.ComIdentity, Module.ComDevice)) {
            Backend.TakeError();
            Opened = TakePort(Backend.OpenIdentified(Moved->Device, Moved->Identity));
            if (Opened)
                Module.ComDevice = Moved->Device;
        }
    }
    return Configured(Opened, FBaud);
}

std::uint8_t TSimple232::PortNumber() const {
    return Module.ComPort;
}

const std::string& TSimple232::Device() const {
    return Module.ComDevice;
}

const TDeviceIdentity& TSimple232::Identity() const {
    return Module.ComIdentity;
}

TPortDevice TSimple232::HeldDevice() const {
    auto Now = platform::ActiveBackend().IdentifyDevice(Module.ComDevice);
    return {Module.ComDevice, Now.value_or(Module.ComIdentity)};
}

bool TSimple232::CanReturn() const {
    return Module.ComIdentity.CanReturn;
}

TComResult TSimple232::Write(const ByteString& Data, std::size_t& Written) {
    return WriteComPort(Data, Written);
}

TComResult TSimple232::Drain() {
    return DrainComPort();
}

void TSimple232::OnTick(std::function<void()> Handler) {
    FOnTick = std::move(Handler);
}

bool TSimple232::Close() {
    return CloseComPort();
}

bool TSimple232::IsOpen() const {
    return PortIsOpen();
}

void TSimple232::Send(const ByteString& Data) {
    if (PortIsOpen())
        WriteComPort(Data);
}

void TSimple232::PollReceive() {
    if (!PortIsOpen())
        return;
    ByteString Data;
    if (!ReadComPort(Data))
        return;
    if (!Data.empty() && FOnReceive)
        FOnReceive(*this, Data);
}

void TSimple232::OnReceive(TReceiveEvent Handler) {
    FOnReceive = std::move(Handler);
}

} // namespace tonvale
