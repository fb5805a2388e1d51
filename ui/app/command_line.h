#pragma once

// tonvale --help and --version, handled before any window or display is
// needed, and the options that say how to start: --port, --preset and --fit.

#include "ui/main_window/start_options.h"

#include <optional>

namespace tonvale {

// Reads the command line. nullopt: start the program as Start says.
// Otherwise the exit status, after the help, the version or an error naming
// the unknown option or the port that cannot be has been printed.
std::optional<int> HandleCommandLine(int Argc, char* Argv[], TStartOptions& Start);

} // namespace tonvale
