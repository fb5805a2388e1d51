#pragma once

// The serial devices present, as SetupAPI lists them: the Ports class and
// every device with the COM port interface. Windows only.

#include "device/platform/win32/port_description.h"

#include <vector>

namespace tonvale::platform::win32 {

std::vector<PortDeviceRecord> ListPortDevices();

} // namespace tonvale::platform::win32
