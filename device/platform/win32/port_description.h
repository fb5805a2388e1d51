#pragma once

// What the port list shows beside a Windows port name, from what SetupAPI
// tells of the serial devices present: the device's friendly name without
// its "(COMn)" and, for USB, vendor and product ids and the serial number:
// "USB Serial Port  0403:6001 A50285BI". Portable, so that it is tested on
// any system with SetupAPI's answers recorded.

#include "device/platform/serial_platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvale::platform::win32 {

// One serial device as SetupAPI reports it; strings in UTF-8.
struct PortDeviceRecord {
    // The PortName value of the device's registry key: "COM3", or "LPT1"
    // for a printer port of the same class; empty when it has none.
    std::string PortName;
    // SPDRP_FRIENDLYNAME: "USB Serial Port (COM3)".
    std::string FriendlyName;
    // The device instance id: "USB\VID_0403&PID_6001\A50285BI", or one
    // that another driver made, as FTDIBUS\VID_0403+PID_6001+A50285BIA\0000.
    std::string InstanceId;
    // The instance id of the device's parent: for an interface of a
    // composite device or a port on a vendor's bus, the USB device itself.
    std::string ParentInstanceId;
    // The device manager shows a problem (DN_HAS_PROBLEM): its driver is not
    // working, so whatever opens as its port is not this device.
    bool HasProblem = false;
};

// USB ids and serial number of an instance id such as
// "USB\VID_0403&PID_6001\A50285BI": "0403:6001 A50285BI"; without the
// serial when Windows made the id's last part up (it then holds '&');
// empty when the id is not a USB device's.
std::string UsbIdentity(const std::string& InstanceId);

// What tells the working device with port name Name from any other that
// Windows may give the name later: its device instance id, which holds the
// USB ids and serial number, or, for an adapter without a serial number, the
// USB port it is plugged into. nullopt when no working device has the name.
std::optional<DeviceIdentity> PortIdentity(const std::string& Name,
                                           const std::vector<PortDeviceRecord>& Devices);

// The text for Name ("COM3") from Devices; empty when none of them is a
// working device with that port name.
std::string DescribePort(const std::string& Name, const std::vector<PortDeviceRecord>& Devices);

// The ports above COM9 that working devices among Devices have, ascending:
// those that the port list takes beyond the nine it probes.
std::vector<std::uint8_t> HighPortNumbers(const std::vector<PortDeviceRecord>& Devices);

} // namespace tonvale::platform::win32
