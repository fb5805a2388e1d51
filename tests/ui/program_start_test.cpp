// The real program started from a shortcut or a script: --port and --preset
// (or --fit) give a tuned board with no question asked, byte for byte the
// reference start-up with the preset's (or the fit's) gains; a port that
// cannot be is refused before any window, and a preset that cannot be loaded
// is reported and the start goes on at 0 dB.

#include "dsp/reference/fit_cases.h"
#include "expected_bytes.h"
#include "program_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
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
    // The program says Said, once, and ends through its own shutdown.
    static void SaysOnceAndEndsCleanly(TChild& Program, const std::string& Said) {
        EXPECT_TRUE(Program.WaitForOutput(Said)) << Program.Output();
        EndsCleanly(Program);
        const std::string Output = Program.Output();
        EXPECT_EQ(Output.find(Said), Output.rfind(Said)) << "said more than once: " << Output;
    }
    // An X tool (xdotool) on Server, which must succeed.
    static void RunTool(const TXServer& Server, const std::vector<std::string>& Command) {
        TChild Tool(Command, {"DISPLAY=" + Server.Display()});
        const auto Status = Tool.WaitOrKill(20000);
        EXPECT_TRUE(Status && WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0)
            << (Status ? "" : "still running after 20 s: ") << Tool.Output();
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

// The gains of the reference's exhaustive search, and the figures printed.
TEST_F(ProgramStart, PortAndFitGiveTheStartUpWithTheFittedGains) {
    const std::string File = "headphone_correction.txt";
    const auto Case = std::find_if(test::FitCases().begin(), test::FitCases().end(),
                                   [&](const test::TFitCase& C) { return C.File == File; });
    ASSERT_NE(Case, test::FitCases().end());
    const std::string Path = TONVALE_FIT_FILES "/" + File;
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--fit", Path}, Environment());
    ASSERT_TRUE(Program.Started());
    const auto Gain = [&](std::size_t Band) { return GainOfTenths(Case->Tenths[Band]); };
    const ByteString Expected = Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                       testing::ThreeBands(Gain(0), Gain(1), Gain(2)));
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "") << "more than the start-up";
    EndsCleanly(Program);
    const std::string Output = Program.Output();
    EXPECT_NE(Output.find(Path +
                          ", fitted to the three bands:\n"
                          "  300 Hz -2.2 dB, 1 kHz +2.2 dB, 3 kHz -1.9 dB\n"
                          "  Rough: the three bands cannot follow the curve below 110 Hz, in 3 "
                          "stretches between 160 Hz and 3.6 kHz and above 4.7 kHz\n"
                          "  100 Hz to 10 kHz: RMS 1.30 dB, at most 4.89 dB off\n"
                          "  20 Hz to 20 kHz: RMS 2.82 dB, at most 5.91 dB off\n"
                          "  Left out: the preamp of -6.1 dB (the board has none)\n"),
              std::string::npos)
        << Output;
}

// Gains named on the command line win over "Start with the last gains",
// and the start says so once; unticked, it says nothing.
TEST_F(ProgramStart, GainsOnTheCommandLineTakeThePlaceOfTheLastGainsAndSaySo) {
    const fs::path Config = Scratch / "config" / "tonvale";
    fs::create_directories(Config);
    std::ofstream(Config / "last-gains.txt") << "Filter 1: ON PK Fc 300 Hz Gain -9.0 dB Q 1.41\n";
    const std::string Path = Preset("tuned.txt", "Filter 2: ON PK Fc 1000 Hz Gain 3.5 dB Q 1.41\n");
    const std::string Said = "tonvale.start: --preset " + Path +
                             " takes the place of the last gains (\"Start with the last gains\" "
                             "is ticked)\n";
    for (const bool Ticked : {true, false}) {
        SCOPED_TRACE(Ticked ? "ticked" : "not ticked");
        std::ofstream(Config / "tonvale.conf")
            << "[General]\nStartWithLastGains=" << (Ticked ? "true" : "false") << "\n";
        TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Path}, Environment());
        ASSERT_TRUE(Program.Started());
        const ByteString Expected = Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                           testing::ThreeBands(0, 3.5f, 0));
        EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
        EndsCleanly(Program);
        const std::string Output = Program.Output();
        const std::size_t First = Output.find(Said);
        EXPECT_EQ(First != std::string::npos, Ticked) << Output;
        EXPECT_EQ(First, Output.rfind(Said)) << "said more than once: " << Output;
    }
}

TEST_F(ProgramStart, AMissingFileNameOrTwoSourcesOfGainsAreRefused) {
    const std::pair<std::vector<std::string>, std::string> Cases[] = {
        {{"--preset", ""}, "tonvale: --preset needs a file name; see --help\n"},
        {{"--fit="}, "tonvale: --fit needs a file name; see --help\n"},
        {{"--preset", "a.txt", "--fit", "b.txt"},
         "tonvale: --preset and --fit both give the start's gains; name one; see --help\n"},
    };
    for (const auto& [Arguments, Message] : Cases) {
        std::vector<std::string> Command{TONVALE_PROGRAM_EXE};
        Command.insert(Command.end(), Arguments.begin(), Arguments.end());
        TChild Program(Command, NoDisplay());
        ASSERT_TRUE(Program.Started());
        const auto Status = Program.Wait();
        ASSERT_TRUE(Status && WIFEXITED(*Status)) << Message;
        EXPECT_EQ(WEXITSTATUS(*Status), 2);
        EXPECT_EQ(Program.Output(), Message);
    }
}

TEST_F(ProgramStart, APortThatCannotBeIsRefusedBeforeAnyWindow) {
    for (const char* Name : {"COM0", "COM256", "COM03", "/dev/ttyUSB0", "COM", "LPT1"}) {
        SCOPED_TRACE(Name);
        TChild Program({TONVALE_PROGRAM_EXE, "--port", Name}, NoDisplay());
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

// What was typed shows with its control characters escaped, and an option
// that names one thing is given once: a second is a mistake, not the winner.
TEST_F(ProgramStart, MistakesOnTheCommandLineAreShownAsTypedAndEndWithStatusTwo) {
    const struct {
        std::vector<std::string> Arguments;
        std::string Said;
    } Cases[] = {
        {{"--port", "COM1\x1b[2J"}, "--port 'COM1\\x1b[2J' is not a port name: COM1 to COM255"},
        {{"--port", "COM1\nCOM2\t\r\x7f"},
         "--port 'COM1\\nCOM2\\t\\r\\x7f' is not a port name: COM1 to COM255"},
        {{"--port", "COM1", "--port", "COM2"}, "--port is given more than once"},
        {{"--port=COM3", "--port", "COM3"}, "--port is given more than once"},
        {{"--preset", "a.txt", "--preset", "b.txt"}, "--preset is given more than once"},
        {{"--bogus\x1b]0;owned\x07"}, "unknown option '--bogus\\x1b]0;owned\\x07'"},
        {{"--port", "COM1\xc2\x9b"
                    "2J\xc2\x9d"},
         "--port 'COM1\\x9b2J\\x9d' is not a port name: COM1 to COM255"},
        // A long argument is cut, with its length.
        {{"--port", "COM" + std::string(100066, 'x')},
         "--port 'COM" + std::string(77, 'x') +
             "... (100,069 characters)' is not a port name: COM1 to COM255"},
        {{std::string(100069, 'y')},
         "unexpected argument '" + std::string(80, 'y') + "... (100,069 characters)'"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        std::vector<std::string> Command{TONVALE_PROGRAM_EXE};
        Command.insert(Command.end(), Case.Arguments.begin(), Case.Arguments.end());
        TChild Program(Command, NoDisplay());
        ASSERT_TRUE(Program.Started());
        const auto Status = Program.Wait();
        ASSERT_TRUE(Status.has_value());
        ASSERT_TRUE(WIFEXITED(*Status)) << "status " << *Status;
        EXPECT_EQ(WEXITSTATUS(*Status), 2);
        EXPECT_EQ(Program.Output(), "tonvale: " + Case.Said + "; see --help\n");
    }
}

// A FIFO at the settings' name would hang the start before any window, for
// good: the program starts without stored settings, says so once, and ends
// on SIGTERM through its own shutdown.
TEST_F(ProgramStart, ASettingsFileThatIsAFifoIsNotOpened) {
    const fs::path Settings = Scratch / "config" / "tonvale" / "tonvale.conf";
    fs::create_directories(Settings.parent_path());
    ASSERT_EQ(::mkfifo(Settings.c_str(), 0600), 0);
    // The port dialog reads the last port, and stays open.
    TChild Program({TONVALE_PROGRAM_EXE}, Environment());
    ASSERT_TRUE(Program.Started());
    const std::string Said = "tonvale: the settings file " + Settings.string() +
                             " is a FIFO; running without stored settings\n";
    SaysOnceAndEndsCleanly(Program, Said);
    EXPECT_TRUE(fs::is_fifo(Settings));
}

// A settings file above 1 MiB is not read (a 100 MB one cost 341 MB and
// 0.4 s at every start): the program says so once, runs with its defaults
// and leaves the file as it was.
TEST_F(ProgramStart, ASettingsFileAbove1MiBIsNotReadNorWritten) {
    const fs::path Settings = Scratch / "config" / "tonvale" / "tonvale.conf";
    fs::create_directories(Settings.parent_path());
    const std::string Big =
        "[General]\nLastPort=COM2\nRecentPresets=" + std::string(1024 * 1024, 'x') + "\n";
    std::ofstream(Settings, std::ios::binary) << Big;
    const std::string Path = Preset("tuned.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Path}, Environment());
    ASSERT_TRUE(Program.Started());
    const ByteString Expected =
        Joined(testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(6, 0, 0));
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    const std::string Said = "tonvale: the settings file " + Settings.string() +
                             " is larger than 1 MiB; running without stored settings\n";
    SaysOnceAndEndsCleanly(Program, Said);
    std::ifstream Kept(Settings, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(Kept), {}) == Big);
}

// A FIFO named as the preset is refused at once, without waiting for a
// writer; the box that says so is up, and SIGTERM ends the program.
TEST_F(ProgramStart, APresetThatIsAFifoIsRefusedAtOnce) {
    const fs::path Fifo = Scratch / "preset.txt";
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Fifo.string()},
                   Environment());
    ASSERT_TRUE(Program.Started());
    EXPECT_TRUE(Program.WaitForOutput("tonvale: The preset " + Fifo.string() +
                                      " was not loaded: this is not a regular file\n"))
        << Program.Output();
    EndsCleanly(Program);
}

TEST_F(ProgramStart, HelpListsBothOptions) {
    TChild Program({TONVALE_PROGRAM_EXE, "--help"}, {"PATH=/usr/bin:/bin"});
    ASSERT_TRUE(Program.Started());
    const auto Status = Program.Wait();
    ASSERT_TRUE(Status && WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0);
    const std::string Output = Program.Output();
    EXPECT_NE(Output.find("--port <COMn>"), std::string::npos) << Output;
    EXPECT_NE(Output.find("--preset <FILE>"), std::string::npos) << Output;
    EXPECT_NE(Output.find("--fit <FILE>"), std::string::npos) << Output;
}

// Tests that answer the program as a user would, on an X server of their own.
class ProgramStartOnX : public ProgramStart {
protected:
    void SetUp() override {
        ProgramStart::SetUp();
        const auto Xvfb = FindProgram("Xvfb");
        const auto Tool = FindProgram("xdotool");
        if (!Xvfb || !Tool)
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps test installs them)";
        Xdotool = *Tool;
        Server = std::make_unique<TXServer>(*Xvfb);
        ASSERT_FALSE(Server->Display().empty()) << "Xvfb did not start";
    }
    void Run(const std::vector<std::string>& Command) const { RunTool(*Server, Command); }

    std::string Xdotool;
    std::unique_ptr<TXServer> Server;
};

// The box is answered as a user would, on an X server of the test's own.
TEST_F(ProgramStartOnX, APresetThatCannotBeLoadedIsReportedAndTheStartGoesOnAtZero) {
    const std::string Path = Preset("cut.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                               "Filter 2: ON PK Fc 1000 Hz Gain -6,0 dB Q 1.41\n");
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1", "--preset", Path},
                   Environment(Server->Display()));
    ASSERT_TRUE(Program.Started());
    Run({Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Tonvale$", "windowfocus",
         "--sync"});
    EXPECT_TRUE(Line.Read(1, 200ms).empty()) << "sent while the box is up";
    // Return through the keyboard, not sent to the box: the box is gone
    // before the key is released.
    Run({Xdotool, "key", "Return"});
    const ByteString Expected = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "");
    EndsCleanly(Program);
    const std::string Output = Program.Output();
    EXPECT_NE(Output.find("tonvale: The preset " + Path +
                          " was not loaded: on line 2, the gain "
                          "\"-6,0\" has a decimal comma"),
              std::string::npos)
        << Output;
}

// A program without its measurement module beside it starts as ever; Measure
// the board says why it cannot, in a box and in the log, and the window
// goes on.
TEST_F(ProgramStartOnX, MeasuringWithoutTheModuleSaysWhyAndTheWindowGoesOn) {
    const std::filesystem::path Alone = Scratch / "alone";
    std::filesystem::create_directory(Alone);
    std::filesystem::copy_file(TONVALE_PROGRAM_EXE, Alone / "tonvale");
    TChild Program({(Alone / "tonvale").string(), "--port", "COM1"},
                   Environment(Server->Display()));
    ASSERT_TRUE(Program.Started());
    const ByteString Expected = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    Run({Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Tonvale", "windowfocus",
         "--sync", "key", "ctrl+m"});
    EXPECT_TRUE(Program.WaitForOutput("The board cannot be measured: the measurement's module "
                                      "libtonvale-measure.so is not installed with the program.",
                                      20000))
        << Program.Output();
    Run({Xdotool, "key", "Return"});
    EXPECT_EQ(Line.Read(1, 300ms), "");
    EndsCleanly(Program);
}

// The program beside its module: Measure the board loads it and shows the
// module's window, and the program still ends cleanly with it open.
TEST_F(ProgramStartOnX, MeasuringLoadsTheModuleAndShowsItsWindow) {
    TChild Program({TONVALE_PROGRAM_EXE, "--port", "COM1"}, Environment(Server->Display()));
    ASSERT_TRUE(Program.Started());
    const ByteString Expected = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(Expected.size(), 20s), Expected);
    Run({Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Tonvale", "windowfocus",
         "--sync", "key", "ctrl+m"});
    Run({Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Measure the board - Tonvale$"});
    EXPECT_EQ(Line.Read(1, 300ms), "");
    EndsCleanly(Program);
    EXPECT_EQ(Program.Output().find("cannot be measured"), std::string::npos) << Program.Output();
}

} // namespace
} // namespace tonvale
