#pragma once

// The port last chosen with OK in the port dialog, kept in the user's
// settings (a small file under the configuration folder on Linux, the
// registry on Windows). Nothing else is kept there, and settings that cannot
// be read or written are simply not used.

#include <cstdint>
#include <optional>

namespace tonvale {

std::optional<std::int32_t> LastChosenPort();
void RememberChosenPort(std::int32_t Port);

// The port dialog as SelectComPort runs it. Port 0 preselects the port last
// chosen with OK when the dialog lists it, and port 1 otherwise. A port
// confirmed with OK is remembered.
bool SelectRememberedPort(std::int32_t& Port, std::int32_t& Baud);

} // namespace tonvale
