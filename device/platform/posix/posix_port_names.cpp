#include "device/platform/posix/posix_port_names.h"

#include "device/platform/com_port_name.h"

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

// What the environment says of Port: its path, "" for no device, nullopt
// when it says nothing and the devices count.
std::optional<std::string> AssignedPath(std::uint8_t Port, const EnvironmentLookup& Environment) {
    return Environment("TONVALE_" + ComPortName(Port));
}

} // namespace

DeviceTree& SystemDeviceTree() {
    static DeviceTree Tree;
    return Tree;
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
    const auto Number = ComPortNumber(Name);
    if (!Number)
        return std::nullopt;
    if (const auto Assigned = AssignedPath(*Number, Environment)) {
        if (Assigned->empty())
            return std::nullopt;
        return Assigned;
    }
    const auto Devices = ListSerialDevices(Tree);
    if (*Number > Devices.size())
        return std::nullopt;
    return Devices[*Number - 1];
}

std::vector<std::uint8_t> NamedHighPorts(const EnvironmentLookup& Environment,
                                         const DeviceTree& Tree) {
    const std::size_t DeviceCount = ListSerialDevices(Tree).size();
    std::vector<std::uint8_t> Ports;
    for (unsigned Port = LastProbedComPort + 1; Port <= LastComPort; ++Port) {
        const auto Assigned = AssignedPath(static_cast<std::uint8_t>(Port), Environment);
        if (Assigned ? !Assigned->empty() : Port <= DeviceCount)
            Ports.push_back(static_cast<std::uint8_t>(Port));
    }
    return Ports;
}

} // namespace tonvale::platform::posix
