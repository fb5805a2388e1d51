#pragma once

// How the POSIX backend turns a Windows port name ("COM3") into a device path:
// $TONVALE_COM3 when it is set (empty: no device), otherwise the third serial
// device present, counting /dev/ttyUSB*, then /dev/ttyACM*, then /dev/ttyS*,
// numerically within each kind.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tonvale::platform::posix {

// Where the devices and their sysfs records are; tests point it at a tree of
// their own.
struct DeviceTree {
    std::string DevDir = "/dev";
    std::string SysTtyDir = "/sys/class/tty";
    // Every character device's record by its number ("1:3"), which tells a
    // terminal from anything else before it is opened.
    std::string SysCharDir = "/sys/dev/char";
};

// The tree the system backend looks in; tests point it at one of their own.
DeviceTree& SystemDeviceTree();

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& Name)>;

std::optional<std::string> ProcessEnvironment(const std::string& Name);

// The serial devices present, in COM order. A ttyS node counts only when its
// UART is really there: the kernel creates placeholder nodes whose sysfs
// "type" is 0 (no UART), and those cannot be opened.
std::vector<std::string> ListSerialDevices(const DeviceTree& Tree = {});

// The device path for Name, or nullopt when Name names no device.
std::optional<std::string>
ResolvePortPath(const std::string& Name, const EnvironmentLookup& Environment = ProcessEnvironment,
                const DeviceTree& Tree = {});

// The ports above COM9 that name a device as ResolvePortPath finds it: those
// whose TONVALE_COMn names a path, and those that count a serial device
// beyond the ninth. Ascending.
std::vector<std::uint8_t> NamedHighPorts(const EnvironmentLookup& Environment = ProcessEnvironment,
                                         const DeviceTree& Tree = {});

} // namespace tonvale::platform::posix
