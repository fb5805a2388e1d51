#include "device/platform/win32/port_description.h"

#include "device/platform/com_port_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tonvale::platform::win32 {
namespace {

char Upper(char C) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
}

char Lower(char C) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
}

// Windows compares device names and ids without regard to case.
bool SameName(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
                                              [](char X, char Y) { return Upper(X) == Upper(Y); });
}

bool StartsWith(std::string_view Text, std::string_view Prefix) {
    return Text.size() >= Prefix.size() && SameName(Text.substr(0, Prefix.size()), Prefix);
}

std::string_view Trimmed(std::string_view Text) {
    const auto First = Text.find_first_not_of(" \t");
    if (First == std::string_view::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

bool IsHex(std::string_view Digits) {
    return Digits.size() == 4 && std::all_of(Digits.begin(), Digits.end(), [](char C) {
               return std::isxdigit(static_cast<unsigned char>(C)) != 0;
           });
}

// Where Name is in Text, case aside; npos when it is not.
std::size_t FindName(std::string_view Text, std::string_view Name) {
    for (std::size_t At = 0; At + Name.size() <= Text.size(); ++At)
        if (SameName(Text.substr(At, Name.size()), Name))
            return At;
    return std::string_view::npos;
}

// The four hex digits after Key ("VID_") in the hardware-id part of an
// instance id, in lower case; empty when they are not there.
std::string IdAfter(std::string_view Ids, std::string_view Key) {
    const auto At = FindName(Ids, Key);
    if (At == std::string_view::npos || At + Key.size() + 4 > Ids.size())
        return {};
    const std::string_view Digits = Ids.substr(At + Key.size(), 4);
    if (!IsHex(Digits))
        return {};
    std::string Id(Digits);
    std::transform(Id.begin(), Id.end(), Id.begin(), Lower);
    return Id;
}

// "USB Serial Port (COM3)" without its "(COM3)", wherever a driver put it:
// the list shows the port's name already.
std::string WithoutPortName(std::string_view FriendlyName, std::string_view PortName) {
    std::string Name(Trimmed(FriendlyName));
    const std::string Mark = std::string("(").append(PortName).append(")");
    if (const auto At = FindName(Name, Mark); At != std::string::npos) {
        const std::string Before(Trimmed(std::string_view(Name).substr(0, At)));
        const std::string After(Trimmed(std::string_view(Name).substr(At + Mark.size())));
        Name = Before.empty() || After.empty() ? Before + After : Before + " " + After;
    }
    return Name;
}

// The USB device that a record stands for: its own id, or, for an interface
// of a composite device (MI_nn) and a port on a vendor's bus, its parent's.
std::string UsbIdentityOf(const PortDeviceRecord& Device) {
    const std::string Own = UsbIdentity(Device.InstanceId);
    const bool IsInterface = FindName(Device.InstanceId, "&MI_") != std::string::npos;
    if (!Own.empty() && !IsInterface)
        return Own;
    const std::string Parent = UsbIdentity(Device.ParentInstanceId);
    return Parent.empty() ? Own : Parent;
}

// The working device with port name Name; nullptr when there is none.
const PortDeviceRecord* WorkingDevice(const std::string& Name,
                                      const std::vector<PortDeviceRecord>& Devices) {
    const auto Device =
        std::find_if(Devices.begin(), Devices.end(), [&](const PortDeviceRecord& D) {
            return !D.HasProblem && SameName(Trimmed(D.PortName), Name);
        });
    return Device == Devices.end() ? nullptr : &*Device;
}

} // namespace

std::string UsbIdentity(const std::string& InstanceId) {
    if (!StartsWith(InstanceId, "USB\\"))
        return {};
    const std::string_view Id(InstanceId);
    const auto Slash = Id.find('\\', 4);
    const std::string_view Ids =
        Id.substr(4, Slash == std::string_view::npos ? Id.npos : Slash - 4);
    const std::string Vendor = IdAfter(Ids, "VID_");
    const std::string Product = IdAfter(Ids, "PID_");
    if (Vendor.empty() || Product.empty())
        return {};
    std::string Text = Vendor + ":" + Product;
    if (Slash != std::string_view::npos) {
        const std::string_view Serial = Id.substr(Slash + 1);
        if (!Serial.empty() && Serial.find('&') == std::string_view::npos)
            Text.append(" ").append(Serial);
    }
    return Text;
}

std::optional<DeviceIdentity> PortIdentity(const std::string& Name,
                                           const std::vector<PortDeviceRecord>& Devices) {
    const PortDeviceRecord* Device = WorkingDevice(Name, Devices);
    if (Device == nullptr)
        return std::nullopt;
    std::string Instance = Device->InstanceId;
    std::transform(Instance.begin(), Instance.end(), Instance.begin(), Upper);
    const std::string Usb = UsbIdentityOf(*Device);
    DeviceIdentity Identity;
    Identity.Key = "instance " + Instance;
    Identity.Label = Usb.empty() ? WithoutPortName(Device->FriendlyName, Name) : Usb;
    Identity.Distinct = true;
    return Identity;
}

std::string DescribePort(const std::string& Name, const std::vector<PortDeviceRecord>& Devices) {
    const PortDeviceRecord* Device = WorkingDevice(Name, Devices);
    if (Device == nullptr)
        return {};
    const std::string FriendlyName = WithoutPortName(Device->FriendlyName, Name);
    const std::string Usb = UsbIdentityOf(*Device);
    if (FriendlyName.empty() || Usb.empty())
        return FriendlyName + Usb;
    return FriendlyName + "  " + Usb;
}

std::vector<std::uint8_t> HighPortNumbers(const std::vector<PortDeviceRecord>& Devices) {
    std::vector<std::uint8_t> Ports;
    for (const PortDeviceRecord& Device : Devices) {
        const auto Number = ComPortNumber(Trimmed(Device.PortName));
        if (!Device.HasProblem && Number && *Number > LastProbedComPort)
            Ports.push_back(*Number);
    }
    std::sort(Ports.begin(), Ports.end());
    Ports.erase(std::unique(Ports.begin(), Ports.end()), Ports.end());
    return Ports;
}

} // namespace tonvale::platform::win32
