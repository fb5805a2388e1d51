#pragma once

// tonvale --help and --version, handled before any window or display is
// needed.

#include <optional>

namespace tonvale {

// Reads the command line. nullopt: start the program. Otherwise the exit
// status, after the help, the version or an error naming the unknown option
// has been printed.
std::optional<int> HandleCommandLine(int Argc, char* Argv[]);

} // namespace tonvale
