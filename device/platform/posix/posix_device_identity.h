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
#include <sys/stat.h>

namespace tonvale::platform::posix {

// What a person would call Device: for a USB device, its product and serial
// number ("FT232R USB UART A50285BI"); empty for anything else. Device may
// be a link such as /dev/serial/by-id/...
std::string DescribeSerialDevice(const std::string& Device, const DeviceTree& Tree = {});

// The identity of what Device leads to now, links followed; nullopt when it
// leads to nothing. A device without a record (a pseudo-terminal) is told
// apart by its owner only, and it can come back only through a link that
// names it and has been made again since: its own node, and so an unchanged
// link to it, is handed to the next terminal that asks.
std::optional<DeviceIdentity> IdentifySerialDevice(const std::string& Device,
                                                   const DeviceTree& Tree = {});

// The device node Info describes, for DeviceIdentity::Node: its number and
// where the node itself is, so that neither another device nor the same
// number on another devpts can pass for it.
std::string NodeText(const struct stat& Info);

// The class of the character device Info where it is no terminal, from its
// sysfs record ("mem"); empty for a terminal, and for a device without a
// record, which only the open can tell.
std::string NotATerminalClass(const struct stat& Info, const DeviceTree& Tree = {});

} // namespace tonvale::platform::posix
