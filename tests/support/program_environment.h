#pragma once

// The environment of the program (tonvale) as a child process of a test: a
// PATH, a home, a settings folder and a runtime folder; a display, the offscreen platform or
// none at all; every COMn at no port of the machine (port_environment.h) but
// those pointed at a line; and, in a sanitizer build, the sanitizers' options
// of the test's own run with the program's leak suppressions.

#include "support/port_environment.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifndef TONVALE_LEAK_SUPPRESSIONS
#error "the program's tests define TONVALE_LEAK_SUPPRESSIONS, the file of its leak suppressions"
#endif

namespace tonvale::testing {

class TProgramEnvironment {
public:
    // The settings go below Home unless ConfigHome says where.
    explicit TProgramEnvironment(std::string Home = "/tmp") : FHome(std::move(Home)) {}

    TProgramEnvironment& ConfigHome(std::string Folder) {
        FConfigHome = std::move(Folder);
        return *this;
    }
    // An X display; without one the program takes Qt's offscreen platform.
    TProgramEnvironment& Display(std::string Name) {
        FDisplay = std::move(Name);
        FOffscreen = false;
        return *this;
    }
    // Neither a display nor a platform: what a start without a desktop sees.
    TProgramEnvironment& NoDisplay() {
        FDisplay.clear();
        FOffscreen = false;
        return *this;
    }
    // Where its window listens for a second start; by default a folder that
    // does not exist, so that no test's window meets another's, nor one of
    // the user's own.
    TProgramEnvironment& RuntimeFolder(std::string Folder) {
        FRuntime = std::move(Folder);
        return *this;
    }
    // COM<Port> leads to Path.
    TProgramEnvironment& Port(int Number, std::string Path) {
        FPorts[Number] = std::move(Path);
        return *this;
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> All{"PATH=/usr/bin:/bin", "HOME=" + FHome};
        if (!FConfigHome.empty())
            All.push_back("XDG_CONFIG_HOME=" + FConfigHome);
        All.push_back("XDG_RUNTIME_DIR=" + FRuntime);
        if (!FDisplay.empty())
            All.push_back("DISPLAY=" + FDisplay);
        if (FOffscreen)
            All.push_back("QT_QPA_PLATFORM=offscreen");
        for (int Port = FirstComPort; Port <= LastComPort; ++Port) {
            const auto Given = FPorts.find(Port);
            All.push_back(ComVariable(Port) + "=" +
                          (Given != FPorts.end() ? Given->second : NoPortValue(Port)));
        }
        for (const char* Name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* Value = std::getenv(Name))
                All.push_back(std::string(Name) + "=" + Value);
        All.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" TONVALE_LEAK_SUPPRESSIONS);
        return All;
    }

private:
    std::string FHome;
    std::string FConfigHome;
    std::string FDisplay;
    std::string FRuntime = "/nonexistent/tonvale-runtime";
    bool FOffscreen = true;
    std::map<int, std::string> FPorts;
};

} // namespace tonvale::testing
