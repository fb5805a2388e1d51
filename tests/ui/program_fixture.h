#pragma once

// The real program as a child process on a pseudo-terminal as COM1, in a
// scratch folder of its own: its settings and its runtime folder (where a
// window listens for a second start) are there, and every other COMn names
// no device.

#include "support/child_process.h"
#include "support/pty_pair.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace tonvale::testing {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char Template[] = "/tmp/tonvale-program-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Scratch = Template;
        ASSERT_EQ(::mkdir(Runtime().c_str(), 0700), 0);
    }
    void TearDown() override { std::filesystem::remove_all(Scratch); }

    std::string Preset(const std::string& Name, const std::string& Text) const {
        const std::string Path = (Scratch / Name).string();
        std::ofstream(Path, std::ios::binary) << Text;
        return Path;
    }
    std::string Runtime() const { return (Scratch / "run").string(); }

    // COM1 is Line; Display: a display for a window, "offscreen" for Qt's
    // offscreen platform, empty for none at all.
    std::vector<std::string> Environment(const std::string& Display = "offscreen") const {
        std::vector<std::string> All{"HOME=" + Scratch.string(),
                                     "XDG_CONFIG_HOME=" + (Scratch / "config").string(),
                                     "XDG_RUNTIME_DIR=" + Runtime(), "PATH=/usr/bin:/bin",
                                     "TONVALE_COM1=" + Line.SlavePath()};
        if (Display == "offscreen")
            All.push_back("QT_QPA_PLATFORM=offscreen");
        else if (!Display.empty())
            All.push_back("DISPLAY=" + Display);
        for (int N = 2; N <= 9; ++N)
            All.push_back("TONVALE_COM" + std::to_string(N) + "=/nonexistent/ttyTONVALE");
        for (const char* Name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* Value = std::getenv(Name))
                All.push_back(std::string(Name) + "=" + Value);
        All.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" TONVALE_LEAK_SUPPRESSIONS);
        return All;
    }

    // The exit status of a program that ends by itself, -1 for anything else.
    static int ExitStatus(TChild& Program, int GuardMs = 20000) {
        const auto Status = Program.Wait(GuardMs);
        if (!Status) {
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        if (!WIFEXITED(*Status)) {
            ADD_FAILURE() << "wait status " << *Status << ": " << Program.Output();
            return -1;
        }
        return WEXITSTATUS(*Status);
    }

    std::filesystem::path Scratch;
    PtyPair Line;
};

} // namespace tonvale::testing
