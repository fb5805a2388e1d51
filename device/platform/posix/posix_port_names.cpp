#include "device/platform/posix/posix_port_names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace tonvale::platform::posix {
namespace {

namespace fs = std::filesystem;

// The kinds of serial device, in the order they count: USB adapters first,
// then USB modems (CDC ACM), then on-board UARTs.
constexpr std::array<std::string_view, 3> DeviceKinds{"ttyUSB", "ttyACM", "ttyS"};

// Longer numbers than this name no port and no device.
constexpr std::size_t MaxDigits = 9;

std::optional<unsigned long> ParseNumber(std::string_view Digits) {
    if (Digits.empty() || Digits.size() > MaxDigits)
        return std::nullopt;
    if (!std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return std::nullopt;
    return std::stoul(std::string(Digits));
}

// The number of "ttyUSB12" for the kind "ttyUSB"; nullopt for other names.
std::optional<unsigned long> DeviceNumber(std::string_view Name, std::string_view Kind) {
    if (!Name.starts_with(Kind))
        return std::nullopt;
    return ParseNumber(Name.substr(Kind.size()));
}

// Unknown counts as present: without sysfs there is nothing to tell.
bool HasUart(const DeviceTree& Tree, const std::string& Name) {
    std::ifstream Type(fs::path(Tree.SysTtyDir) / Name / "type");
    int PortType = 0;
    if (!(Type >> PortType))
        return true;
    return PortType != 0;
}

std::vector<std::string> DevicesOfKind(const DeviceTree& Tree, std::string_view Kind) {
    std::vector<std::pair<unsigned long, std::string>> Found;
    // The error-code forms throughout: a directory that cannot be read, or
    // fails half-way, lists what was found so far instead of throwing.
    std::error_code Error;
    for (fs::directory_iterator Entry(Tree.DevDir, Error), End; !Error && Entry != End;
         Entry.increment(Error)) {
        const std::string Name = Entry->path().filename().string();
        const auto Number = DeviceNumber(Name, Kind);
        if (!Number)
            continue;
        if (Kind == "ttyS" && !HasUart(Tree, Name))
            continue;
        Found.emplace_back(*Number, Entry->path().string());
    }
    std::sort(Found.begin(), Found.end());
    std::vector<std::string> Paths;
    for (auto& [Number, Path] : Found)
        Paths.push_back(std::move(Path));
    return Paths;
}

// The first line of a sysfs attribute, without surrounding blanks.
std::string ReadAttribute(const fs::path& File) {
    std::ifstream In(File);
    std::string Line;
    std::getline(In, Line);
    const auto First = Line.find_first_not_of(" \t\r");
    if (First == std::string::npos)
        return {};
    return Line.substr(First, Line.find_last_not_of(" \t\r") - First + 1);
}

// A tty's "device" leads to the USB interface (ttyACM) or to a node below it
// (ttyUSB); the USB device, which holds idVendor, is a few levels up.
constexpr int UsbDeviceSearchDepth = 4;

std::optional<fs::path> UsbDeviceOf(const fs::path& TtyRecord) {
    std::error_code Error;
    fs::path Dir = fs::canonical(TtyRecord / "device", Error);
    if (Error)
        return std::nullopt;
    for (int Level = 0; Level < UsbDeviceSearchDepth && Dir.has_relative_path(); ++Level) {
        if (fs::exists(Dir / "idVendor", Error))
            return Dir;
        Dir = Dir.parent_path();
    }
    return std::nullopt;
}

} // namespace

std::string DescribeSerialDevice(const std::string& Device, const DeviceTree& Tree) {
    std::error_code Error;
    fs::path Node = fs::canonical(Device, Error);
    if (Error)
        Node = Device;
    const auto Usb = UsbDeviceOf(fs::path(Tree.SysTtyDir) / Node.filename());
    if (!Usb)
        return {};
    std::string Text = ReadAttribute(*Usb / "product");
    const std::string Serial = ReadAttribute(*Usb / "serial");
    if (!Serial.empty())
        Text += (Text.empty() ? "" : " ") + Serial;
    return Text;
}

std::optional<std::string> ProcessEnvironment(const std::string& Name) {
    const char* Value = std::getenv(Name.c_str());
    if (Value == nullptr)
        return std::nullopt;
    return std::string(Value);
}

std::vector<std::string> ListSerialDevices(const DeviceTree& Tree) {
    std::vector<std::string> Devices;
    for (const std::string_view Kind : DeviceKinds) {
        auto OfKind = DevicesOfKind(Tree, Kind);
        Devices.insert(Devices.end(), OfKind.begin(), OfKind.end());
    }
    return Devices;
}

std::optional<std::string> ResolvePortPath(const std::string& Name,
                                           const EnvironmentLookup& Environment,
                                           const DeviceTree& Tree) {
    // Only the names the port module makes: "COM" and the number without
    // leading zeros.
    const auto Number = DeviceNumber(Name, "COM");
    if (!Number || Name != "COM" + std::to_string(*Number))
        return std::nullopt;
    if (const auto Assigned = Environment("TONVALE_" + Name)) {
        if (Assigned->empty())
            return std::nullopt;
        return Assigned;
    }
    if (*Number == 0)
        return std::nullopt;
    const auto Devices = ListSerialDevices(Tree);
    if (*Number > Devices.size())
        return std::nullopt;
    return Devices[*Number - 1];
}

} // namespace tonvale::platform::posix
