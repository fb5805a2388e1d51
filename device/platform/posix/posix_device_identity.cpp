#include "device/platform/posix/posix_device_identity.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace tonvale::platform::posix {
namespace {

namespace fs = std::filesystem;

// A tty's "device" leads to the USB interface (ttyACM) or to a node below it
// (ttyUSB); the USB device, which holds idVendor, is a few levels up.
constexpr int UsbDeviceSearchDepth = 4;

// The first line of a sysfs attribute, without surrounding blanks.
std::string Attribute(const fs::path& File) {
    std::ifstream In(File);
    std::string Line;
    std::getline(In, Line);
    const auto First = Line.find_first_not_of(" \t\r");
    if (First == std::string::npos)
        return {};
    return Line.substr(First, Line.find_last_not_of(" \t\r") - First + 1);
}

// The USB device and the interface that a tty record sits below.
struct UsbPlace {
    fs::path Device;
    fs::path Interface;
};

std::optional<UsbPlace> UsbPlaceOf(const fs::path& TtyRecord) {
    std::error_code Error;
    fs::path Dir = fs::canonical(TtyRecord / "device", Error);
    if (Error)
        return std::nullopt;
    UsbPlace Place;
    for (int Level = 0; Level < UsbDeviceSearchDepth && Dir.has_relative_path(); ++Level) {
        if (Place.Interface.empty() && fs::exists(Dir / "bInterfaceNumber", Error))
            Place.Interface = Dir;
        if (fs::exists(Dir / "idVendor", Error)) {
            Place.Device = Dir;
            return Place;
        }
        Dir = Dir.parent_path();
    }
    return std::nullopt;
}

// The serial number tells one adapter from another of the same make wherever
// it is plugged in; without one, only the port it is plugged into can.
DeviceIdentity UsbIdentity(const UsbPlace& Place) {
    const std::string Ids =
        Attribute(Place.Device / "idVendor") + ":" + Attribute(Place.Device / "idProduct");
    const std::string Serial = Attribute(Place.Device / "serial");
    const std::string Interface =
        Place.Interface.empty() ? std::string() : Attribute(Place.Interface / "bInterfaceNumber");
    DeviceIdentity Identity;
    Identity.Key =
        "usb " + Ids +
        (Serial.empty() ? " at " + Place.Device.filename().string() : " serial " + Serial) +
        " interface " + Interface;
    Identity.Label = Serial.empty() ? Ids : Ids + " " + Serial;
    return Identity;
}

bool IsLink(const std::string& Path) {
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0 && S_ISLNK(Info.st_mode);
}

// The tty record of the device that Device leads to, links followed.
fs::path RecordOf(const std::string& Device, const DeviceTree& Tree) {
    std::error_code Error;
    fs::path Node = fs::canonical(Device, Error);
    if (Error)
        Node = Device;
    return fs::path(Tree.SysTtyDir) / Node.filename();
}

} // namespace

std::string DescribeSerialDevice(const std::string& Device, const DeviceTree& Tree) {
    const auto Usb = UsbPlaceOf(RecordOf(Device, Tree));
    if (!Usb)
        return {};
    std::string Text = Attribute(Usb->Device / "product");
    const std::string Serial = Attribute(Usb->Device / "serial");
    if (!Serial.empty())
        Text += (Text.empty() ? "" : " ") + Serial;
    return Text;
}

std::optional<DeviceIdentity> IdentifySerialDevice(const std::string& Device,
                                                   const DeviceTree& Tree) {
    std::error_code Error;
    if (!fs::exists(Device, Error))
        return std::nullopt;
    const fs::path Record = RecordOf(Device, Tree);
    if (!fs::exists(Record, Error))
        return DeviceIdentity{{}, {}, IsLink(Device)};
    if (const auto Usb = UsbPlaceOf(Record))
        return UsbIdentity(*Usb);
    // Not USB: an on-board UART stays where it is.
    const fs::path Place = fs::canonical(Record, Error);
    return DeviceIdentity{"tty at " + (Error ? Record : Place).string(), {}, true};
}

} // namespace tonvale::platform::posix
