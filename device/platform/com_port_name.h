#pragma once

// Port names as the system and the user write them: "COM" and the port
// number in decimal without leading zeros, COM1 to COM255. The one grammar
// for the command line, the settings and both backends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonvale {

inline constexpr std::uint8_t FirstComPort = 1;
inline constexpr std::uint8_t LastComPort = 255;
// The port list probes COM1 to COM9; above them it takes only the ports that
// the system names.
inline constexpr std::uint8_t LastProbedComPort = 9;

// "COM3": what the system and the user call port 3.
std::string ComPortName(std::uint8_t Port);

// The number that Name spells: "COM" in any case, then FirstComPort to
// LastComPort without leading zeros; nullopt for anything else.
std::optional<std::uint8_t> ComPortNumber(std::string_view Name);

} // namespace tonvale
