#pragma once

// Port names as the user types them: "COM3", COM1 to COM255, the names the
// serial layer can open on every system.

#include <QStringView>

#include <cstdint>
#include <optional>

namespace tonvale {

// The number of "COMn" (any case, no leading zeros); nullopt for any other
// name.
std::optional<std::uint8_t> PortNumberOf(QStringView Name);

} // namespace tonvale
