#pragma once

// The real program as a child process on a pseudo-terminal as COM1, in a
// scratch folder of its own: its settings and its runtime folder (where a
// window listens for a second start) are there, and every other COMn names
// no device.

#include "support/child_process.h"
#include "support/program_environment.h"
#include "support/pty_pair.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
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
        TProgramEnvironment Builder(Scratch.string());
        Builder.ConfigHome((Scratch / "config").string())
            .RuntimeFolder(Runtime())
            .Port(1, Line.SlavePath());
        if (Display.empty())
            Builder.NoDisplay();
        else if (Display != "offscreen")
            Builder.Display(Display);
        return Builder.Entries();
    }

    // Environment with COM<Port> leading to Path instead.
    static std::vector<std::string> Pointing(std::vector<std::string> Environment, int Port,
                                             const std::string& Path) {
        const std::string Name = "TONVALE_COM" + std::to_string(Port) + "=";
        std::erase_if(Environment, [&](const std::string& V) { return V.starts_with(Name); });
        Environment.push_back(Name + Path);
        return Environment;
    }

    // No display at all: a program that reached for a window would end with
    // status 1.
    std::vector<std::string> NoDisplay() const { return Environment(""); }

    // The exit status of a program that ends by itself, -1 for anything else.
    // One that has not ended at the guard time is killed: its output can be
    // read after either answer.
    static int ExitStatus(TChild& Program, int GuardMs = 20000) {
        const bool Started = Program.Started();
        const auto Status = Program.WaitOrKill(GuardMs);
        if (!Status) {
            if (Started)
                ADD_FAILURE() << Program.Command() << " had not ended after " << GuardMs
                              << " ms and was killed";
            else
                ADD_FAILURE() << "could not start " << Program.Command();
            return -1;
        }
        if (!WIFEXITED(*Status)) {
            ADD_FAILURE() << "wait status " << *Status << ": " << Program.Output();
            return -1;
        }
        return WEXITSTATUS(*Status);
    }

    // A line whose reader has stopped and whose buffer is full: it takes
    // nothing more.
    void FillLine() {
        // Raw, as the program sets the line, so that the buffer fills as it would.
        termios Raw = Line.SlaveSettings();
        ::cfmakeraw(&Raw);
        ASSERT_EQ(::tcsetattr(Line.Slave(), TCSANOW, &Raw), 0);
        const int Flags = ::fcntl(Line.Slave(), F_GETFL);
        ASSERT_EQ(::fcntl(Line.Slave(), F_SETFL, Flags | O_NONBLOCK), 0);
        // Full once no room has come for a while: the driver moves what was
        // written into the reader's buffer behind the writer's back.
        const std::string Filler(4096, 'x');
        for (pollfd Room{Line.Slave(), POLLOUT, 0}; ::poll(&Room, 1, 200) > 0;)
            while (::write(Line.Slave(), Filler.data(), Filler.size()) > 0) {
            }
    }

    std::filesystem::path Scratch;
    PtyPair Line;
};

} // namespace tonvale::testing
