// The real program started from a shortcut or a script: --port and --preset
// give a tuned board with no question asked, byte for byte the reference
// start-up with the preset's gains; a port that cannot be is refused before
// any window, and a preset that cannot be loaded is reported and the start
// goes on at 0 dB.

#include "expected_bytes.h"
#include "program_fixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::FindProgram;
using testing::Joined;
using testing::operator+;
using testing::PtyPair;
using testing::TChild;
using testing::TXServer;
namespace fs = std::filesystem;

class ProgramStart : public testing::ProgramTest {
protected:
    // The program ends through its own shutdown.
    static void EndsCleanly(TChild& Program) {
        Program.Signal(SIGTERM);
        EXPECT_EQ(ExitStatus(Program), 0) << Program.Output();
    }
};

TEST_F(ProgramStart, PortAndPresetGiveTheReferenceStartUpWithThoseGains) {
    const std::string Path = Preset("tuned.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                                 "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                                                 "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n");
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Path}, Environment());
    ASSERT_TRUE(Program.Started());
    const ByteString Expected =
        Joined(testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(6, -6, 4.5f));
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "") << "more than the start-up";
    EndsCleanly(Program);
    // A port from the command line is not one chosen with OK.
    EXPECT_FALSE(fs::exists(Scratch / "config" / "tonvale"));
}

TEST_F(ProgramStart, APortThatCannotBeIsRefusedBeforeAnyWindow) {
    for (const char* Name : {"COM0", "COM256", "COM03", "/dev/ttyUSB0", "COM", "LPT1"}) {
        SCOPED_TRACE(Name);
        // No display: reaching for a window would end with status 1.
        TChild Program({TONVALE_PROGRAM_EXE, "--port", Name},
                       {"HOME=" + Scratch.string(), "PATH=/usr/bin:/bin"});
        ASSERT_TRUE(Program.Started());
        const auto Status = Program.Wait();
        ASSERT_TRUE(Status.has_value());
        ASSERT_TRUE(WIFEXITED(*Status)) << "status " << *Status;
        EXPECT_EQ(WEXITSTATUS(*Status), 2);
        const std::string Output = Program.Output();
        EXPECT_EQ(Output, "tonvale: --port '" + std::string(Name) +
                              "' is not a port name: COM1 to COM255; see --help\n");
    }
}

TEST_F(ProgramStart, HelpListsBothOptions) {
    TChild Program({TONVALE_PROGRAM_EXE, "--help"}, {"PATH=/usr/bin:/bin"});
    ASSERT_TRUE(Program.Started());
    const auto Status = Program.Wait();
    ASSERT_TRUE(Status && WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0);
    const std::string Output = Program.Output();
    EXPECT_NE(Output.find("--port <COMn>"), std::string::npos) << Output;
    EXPECT_NE(Output.find("--preset <FILE>"), std::string::npos) << Output;
}

// The box is answered as a user would, on an X server of the test's own.
TEST_F(ProgramStart, APresetThatCannotBeLoadedIsReportedAndTheStartGoesOnAtZero) {
    const auto Xvfb = FindProgram("Xvfb");
    const auto Xdotool = FindProgram("xdotool");
    if (!Xvfb || !Xdotool)
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps test installs them)";
    const TXServer Server(*Xvfb);
    ASSERT_FALSE(Server.Display().empty()) << "Xvfb did not start";
    const std::string Path = Preset("cut.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                               "Filter 2: ON PK Fc 1000 Hz Gain -6,0 dB Q 1.41\n");
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Path},
                   Environment(Server.Display()));
    ASSERT_TRUE(Program.Started());
    const auto Run = [&](const std::vector<std::string>& Command) {
        TChild Tool(Command, {"DISPLAY=" + Server.Display()});
        const auto Status = Tool.Wait(20000);
        EXPECT_TRUE(Status && WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0) << Tool.Output();
    };
    Run({*Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Tonvale$", "windowfocus",
         "--sync"});
    EXPECT_TRUE(Line.Read(1, 200ms).empty()) << "sent while the box is up";
    // Return through the keyboard, not sent to the box: the box is gone
    // before the key is released.
    Run({*Xdotool, "key", "Return"});
    const ByteString Expected = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "");
    EndsCleanly(Program);
    const std::string Output = Program.Output();
    EXPECT_NE(Output.find("tonvale: The preset " + Path +
                          " was not loaded. Line 2: the gain "
                          "\"-6,0\" has a decimal comma"),
              std::string::npos)
        << Output;
}

} // namespace
} // namespace tonvale
