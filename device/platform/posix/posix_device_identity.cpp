#include "device/platform/posix/posix_device_identity.h"

#include "device/platform/posix/posix_user_name.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    Identity.Distinct = true;
    return Identity;
}

// The link Path itself, for DeviceIdentity::Route: a link made again (the
// virtual board's restart renames a new one over the old) has another inode
// or another change time; empty when Path is no link.
std::string LinkStamp(const std::string& Path) {
    struct stat Info {};
    if (::lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode))
        return {};
    return "link " + std::to_string(Info.st_dev) + "/" + std::to_string(Info.st_ino) + " changed " +
           std::to_string(Info.st_ctim.tv_sec) + "." + std::to_string(Info.st_ctim.tv_nsec);
}

// A pseudo-terminal belongs to whoever asked for it: one of another user's
// is never the one that we opened.
DeviceIdentity RecordlessIdentity(const std::string& Device, const struct stat& Info) {
    DeviceIdentity Identity;
    Identity.Key = "terminal of user " + std::to_string(Info.st_uid);
    Identity.TerminalOwner = UserName(Info.st_uid);
    Identity.Route = LinkStamp(Device);
    Identity.CanReturn = !Identity.Route.empty();
    return Identity;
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
    struct stat Info {};
    if (::stat(Device.c_str(), &Info) != 0)
        return std::nullopt;
    std::error_code Error;
    const fs::path Record = RecordOf(Device, Tree);
    DeviceIdentity Identity;
    if (!fs::exists(Record, Error)) {
        Identity = RecordlessIdentity(Device, Info);
    } else if (const auto Usb = UsbPlaceOf(Record)) {
        Identity = UsbIdentity(*Usb);
    } else {
        // Not USB: an on-board UART stays where it is.
        const fs::path Place = fs::canonical(Record, Error);
        Identity.Key = "tty at " + (Error ? Record : Place).string();
        Identity.Distinct = true;
    }
    Identity.Node = NodeText(Info);
    return Identity;
}

std::string NodeText(const struct stat& Info) {
    return "device " + std::to_string(major(Info.st_rdev)) + ":" +
           std::to_string(minor(Info.st_rdev)) + " at " + std::to_string(Info.st_dev) + "/" +
           std::to_string(Info.st_ino);
}

std::string NotATerminalClass(const struct stat& Info, const DeviceTree& Tree) {
    const fs::path Record = fs::path(Tree.SysCharDir) / (std::to_string(major(Info.st_rdev)) + ":" +
                                                         std::to_string(minor(Info.st_rdev)));
    std::error_code Error;
    const fs::path Class = fs::read_symlink(Record / "subsystem", Error);
    if (Error || Class.filename() == "tty")
        return {};
    return Class.filename().string();
}

} // namespace tonvale::platform::posix
