#pragma once

// What sysfs says a serial device is. For people, a USB device's product and
// serial number. For a reopen, what makes it the one that was opened: for a
// USB adapter its vendor and product ids, serial number and interface, or,
// without a serial number, its place on the bus; for an on-board UART its
// place in the device tree. A pseudo-terminal has no sysfs record and so no
// identity of its own.

#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"

#include <optional>
#include <string>

namespace tonvale::platform::posix {

// What a person would call Device: for a USB device, its product and serial
// number ("FT232R USB UART A50285BI"); empty for anything else. Device may
// be a link such as /dev/serial/by-id/...
std::string DescribeSerialDevice(const std::string& Device, const DeviceTree& Tree = {});

// The identity of what Device leads to now, links followed; nullopt when it
// leads to nothing. A device without a record can come back only through a
// link that names it: its own node is handed to the next terminal.
std::optional<DeviceIdentity> IdentifySerialDevice(const std::string& Device,
                                                   const DeviceTree& Tree = {});

} // namespace tonvale::platform::posix
