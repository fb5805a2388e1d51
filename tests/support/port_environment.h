#pragma once

// What TONVALE_COMn holds wherever a test runs the port code, in-process or in
// a child process, so that no serial port of the machine is ever reached:
// COM1 to COM9, which every listing probes, lead to a path that does not
// exist; the higher ones name no device, so that a listing takes none of them.

#include "device/platform/com_port_name.h"

#include <string>

namespace tonvale::testing {

// A path that never names a device.
inline const std::string NoDevicePath = "/nonexistent/ttyTONVALE";

// "TONVALE_COM3" for Port 3.
inline std::string ComVariable(int Port) {
    return "TONVALE_COM" + std::to_string(Port);
}

// TONVALE_COM<Port> for no port of the machine.
inline std::string NoPortValue(int Port) {
    return Port <= LastProbedComPort ? NoDevicePath : std::string();
}

} // namespace tonvale::testing
