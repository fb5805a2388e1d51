#include "device/platform/serial_platform.h"

namespace tonvale::platform {
namespace {

// A test's backend, or nullptr for the system's. SystemBackend() comes from
// the one backend source that the build picks for the operating system.
SerialBackend* SelectedBackend = nullptr;

} // namespace

bool IsLineFormat(const LineSettings& Settings) {
    return Settings.ByteSize >= 5 && Settings.ByteSize <= 8 && Settings.Parity <= EvenParity &&
           (Settings.StopBits == OneStopBit || Settings.StopBits == TwoStopBits);
}

PortHandle SerialBackend::OpenPort(const std::string& Name, std::string* Device) {
    const auto Resolved = ResolvePort(Name);
    if (!Resolved) {
        Fail({.Fault = PortFault::Missing, .Why = PortWhy::NamesNoDevice, .Name = Name});
        return InvalidPortHandle;
    }
    if (Device != nullptr)
        *Device = *Resolved;
    return OpenDevice(*Resolved);
}

PortError SerialBackend::ProbePort(const std::string& Name) {
    const PortHandle Port = OpenPort(Name);
    if (Port == InvalidPortHandle) {
        PortError Error = TakeError();
        if (Error.Fault == PortFault::None)
            Error = {.Fault = PortFault::Failed, .Why = PortWhy::ProbeNotOpened, .Name = Name};
        return Error;
    }
    ClosePort(Port);
    return {};
}

PortHandle SerialBackend::ReopenDevice(const std::string& Device, const DeviceIdentity& Opened) {
    if (!Opened.CanReturn) {
        Fail({.Fault = PortFault::Gone, .Why = PortWhy::CannotReturn, .Name = Device});
        return InvalidPortHandle;
    }
    const auto Found = IdentifyDevice(Device);
    if (!Found) {
        Fail({.Fault = PortFault::Missing, .Why = PortWhy::LeadsNowhere, .Name = Device});
        return InvalidPortHandle;
    }
    if (Found->Key != Opened.Key) {
        Fail({.Fault = PortFault::Replaced,
              .Why = PortWhy::NowAnother,
              .Name = Device,
              .Other = Found->Label,
              .Owner = Found->TerminalOwner});
        return InvalidPortHandle;
    }
    if (!Opened.Route.empty() && Found->Route == Opened.Route) {
        Fail({.Fault = PortFault::Replaced, .Why = PortWhy::LinkTookNumber, .Name = Device});
        return InvalidPortHandle;
    }
    return OpenIdentified(Device, *Found);
}

std::string SerialBackend::DescribePort(const std::string& Name) {
    const auto Device = ResolvePort(Name);
    if (!Device)
        return {};
    const std::string Description = DescribeDevice(*Device);
    return Description.empty() ? *Device : *Device + "  " + Description;
}

SerialBackend& ActiveBackend() {
    return SelectedBackend != nullptr ? *SelectedBackend : SystemBackend();
}

void SelectBackend(SerialBackend* Backend) {
    SelectedBackend = Backend;
}

} // namespace tonvale::platform
