// tonvale --apply, the real program with no display at all: byte for byte
// the reference start-up with the preset's gains (and mute), exit 0; every
// failure one line naming the port and the reason with status 1, and a bad
// command line status 2. A refused preset puts no byte on the line.

#include "dsp/equalizer_numbers.h"
#include "dsp/reference/fit_cases.h"
#include "expected_bytes.h"
#include "program_fixture.h"
#include "support/scratch_files.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::Joined;
using testing::operator+;
using testing::TChild;

const std::string TunedPreset = "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                                "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n";

class ProgramApply : public testing::ProgramTest {
protected:
    // The program with --apply and Args, with neither DISPLAY, WAYLAND_DISPLAY
    // nor QT_QPA_PLATFORM; its status, and its output in Output.
    int Apply(const std::vector<std::string>& Args) {
        std::vector<std::string> Command{TONVALE_PROGRAM_EXE, "--apply"};
        Command.insert(Command.end(), Args.begin(), Args.end());
        TChild Program(Command, Environment(""));
        if (!Program.Started())
            return -1;
        const int Status = ExitStatus(Program);
        Output = Program.Output();
        return Status;
    }

    std::string Output;
};

TEST_F(ProgramApply, SendsTheReferenceStartUpWithTheGainsAndExits) {
    struct TCase {
        const char* What;
        bool Preset;
        bool Mute;
        testing::Writes Expected;
    };
    const TCase Cases[] = {
        {"no preset: 0 dB", false, false, testing::Startup()},
        {"a preset", true, false,
         testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(6, -6, 4.5f)},
        {"a preset and --mute", true, true,
         testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(6, -6, 4.5f) +
             testing::Mute(true)},
    };
    const std::string Path = Preset("tuned.txt", TunedPreset);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        std::vector<std::string> Args{"--port", "COM1"};
        if (Case.Preset)
            Args.insert(Args.end(), {"--preset", Path});
        if (Case.Mute)
            Args.push_back("--mute");
        EXPECT_EQ(Apply(Args), 0) << Output;
        EXPECT_EQ(Output, "tonvale: the board on COM1 is set up\n");
        // All of it is in the line once the program has ended.
        const ByteString Expected = Joined(Case.Expected);
        EXPECT_EQ(Line.ReadAvailable(), Expected);
    }
}

// Each failure as the window's box would put it, on one line.
// --fit gives the gains of the reference's exhaustive search, as at a
// window's start; a file that cannot be fitted sends nothing.
TEST_F(ProgramApply, AFitGivesTheFittedGainsAndARefusedOneNothing) {
    const std::string File = "headphone_correction.txt";
    const auto Case = std::find_if(test::FitCases().begin(), test::FitCases().end(),
                                   [&](const test::TFitCase& C) { return C.File == File; });
    ASSERT_NE(Case, test::FitCases().end());
    EXPECT_EQ(Apply({"--port", "COM1", "--fit", TONVALE_FIT_FILES "/" + File}), 0) << Output;
    const auto Gain = [&](std::size_t Band) { return GainOfTenths(Case->Tenths[Band]); };
    EXPECT_EQ(Line.ReadAvailable(), Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                           testing::ThreeBands(Gain(0), Gain(1), Gain(2))));
    EXPECT_NE(Output.find("headphone_correction.txt, fitted to the three bands:\n"
                          "  300 Hz -2.2 dB, 1 kHz +2.2 dB, 3 kHz -1.9 dB\n"
                          "  Rough: the three bands cannot follow the curve below 110 Hz, in 3 "
                          "stretches between 160 Hz and 3.6 kHz and above 4.7 kHz\n"
                          "  100 Hz to 10 kHz: RMS 1.30 dB, at most 4.89 dB off\n"),
              std::string::npos)
        << Output;
    // Nothing to fit, or a curve that is no number: refused, never flat or -12 dB.
    const std::pair<std::string, std::string> Refused[] = {
        {Preset("empty.txt", ""), "the file holds no filter line"},
        {Preset("no-bands.json", R"({"bands": []})"), "the JSON's equalizer has no bands"},
        {Preset("tiny-q.txt", "Filter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1e-155\n"),
         "on line 1 (\"Filter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1e-155\"), the Q 1e-155 is not "
         "between 0.02 and 200"},
    };
    for (const auto& [Path, Reason] : Refused) {
        EXPECT_EQ(Apply({"--port", "COM1", "--fit", Path}), 1);
        EXPECT_EQ(Output,
                  "tonvale: " + Path + " was not fitted to the three bands: " + Reason + "\n");
        EXPECT_EQ(Line.Read(1, 200ms), "");
    }
}

TEST_F(ProgramApply, AFailureIsOneLineNamingThePortAndTheReasonWithStatusOne) {
    const std::string File = Preset("not-a-port", "");
    const std::string Fifo = (Scratch / "fifo").string();
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    // Another program holds the line as terminal programs do.
    const int Holder = ::open(Line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(Holder, 0);
    struct TCase {
        const char* What;
        std::string Device;
        bool Held;
        std::string Reason; // after "COM1 could not be opened. "
    };
    const TCase Cases[] = {
        {"missing", testing::NoDevicePath, false,
         testing::NoDevicePath + ": No such file or directory"},
        {"busy", Line.SlavePath(), true,
         Line.SlavePath() + " is held by another program, which has its flock lock"},
        {"a regular file", File, false, File + ": not a character device"},
        {"a FIFO", Fifo, false, Fifo + ": not a character device"},
        {"a device that is no terminal", "/dev/null", false,
         "/dev/null: not a terminal but a mem device"},
        {"the master side of a pseudo-terminal", "/dev/ptmx", false,
         "/dev/ptmx: the master side of a pseudo-terminal, not a serial port"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        if (Case.Held) {
            ASSERT_EQ(::flock(Holder, LOCK_EX | LOCK_NB), 0);
        }
        std::vector<std::string> Environment = this->Environment("");
        std::erase_if(Environment,
                      [](const std::string& V) { return V.starts_with("TONVALE_COM1="); });
        Environment.push_back("TONVALE_COM1=" + Case.Device);
        TChild Program({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM1"}, Environment);
        EXPECT_EQ(ExitStatus(Program), 1);
        EXPECT_EQ(Program.Output(), "tonvale: COM1 could not be opened. " + Case.Reason + "\n");
        if (Case.Held)
            ::flock(Holder, LOCK_UN);
    }
    ::close(Holder);
    EXPECT_EQ(Line.ReadAvailable(), "");
}

TEST_F(ProgramApply, ARefusedPresetSendsNothingAtAll) {
    const std::string Path =
        Preset("comma.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                            "Filter 2: ON PK Fc 1000 Hz Gain -6,0 dB Q 1.41\n");
    EXPECT_EQ(Apply({"--port", "COM1", "--preset", Path}), 1);
    EXPECT_EQ(Output, "tonvale: The preset " + Path +
                          " was not loaded: on line 2, the gain \"-6,0\" has a decimal comma; "
                          "write -6.0\n");
    EXPECT_EQ(Line.Read(1, 300ms), "") << "a refused preset must not give a flat board";
}

// A file name and a line from a file reach the terminal escaped: no ESC, BEL
// or C1 control (CSI U+009B, OSC U+009D) can retitle, clear or steer it.
TEST_F(ProgramApply, WhatCameFromOutsideIsPrintedEscaped) {
    const std::string Name = "a\x1b]0;owned\x07\xc2\x9b"
                             "2J.txt";
    const std::string Shown = "a\\x1b]0;owned\\x07\\x9b2J.txt";
    const std::string Path = Preset(Name, "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                          "\xc2\x9d"
                                          "0;owned\xc2\x9c\n");
    const std::string Folder = Path.substr(0, Path.size() - Name.size());
    const struct {
        std::vector<std::string> Args;
        std::string Said;
    } Cases[] = {
        {{"--preset", Path},
         "tonvale: The preset " + Folder + Shown +
             " was not loaded: on line 2, \"\\x9d0;owned\\x9c\" is not a filter line\n"},
        {{"--preset", Path + ".gone"},
         "tonvale: The preset " + Folder + Shown +
             ".gone was not loaded: no such file or directory\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        std::vector<std::string> Args{"--port", "COM1"};
        Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
        EXPECT_EQ(Apply(Args), 1);
        EXPECT_EQ(Output, Case.Said);
    }
}

// Root's --preset names a link that another user planted in a sticky folder
// for all, to a file only root may read: the refusal names the link and
// says nothing of the file, and nothing is sent.
TEST_F(ProgramApply, APresetThroughAnotherUsersLinkIsRefusedWithoutItsContent) {
    const auto Nobody = testing::NobodyIds();
    if (::geteuid() != 0 || !Nobody)
        GTEST_SKIP() << "needs root and the user nobody, for a link that another user made";
    const std::string Secret = Preset("shadow", "root:$6$secret-hash:19000:0:99999:7:::\n");
    ASSERT_EQ(::chmod(Secret.c_str(), 0600), 0);
    const std::string Shared = (Scratch / "shared").string();
    ASSERT_EQ(::mkdir(Shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Shared.c_str(), 01777), 0);
    const std::string Link = Shared + "/board.txt";
    ASSERT_EQ(::symlink(Secret.c_str(), Link.c_str()), 0);
    ASSERT_EQ(::lchown(Link.c_str(), Nobody->first, Nobody->second), 0);
    EXPECT_EQ(Apply({"--port", "COM1", "--preset", Link}), 1);
    EXPECT_EQ(Output, "tonvale: The preset " + Link + " was not loaded: " + Link +
                          " is a link that another user made in a folder that everyone may "
                          "write; Tonvale does not read through it\n");
    EXPECT_EQ(Output.find("secret"), std::string::npos);
    EXPECT_EQ(Line.Read(1, 300ms), "");
}

// A line whose reader has stopped and whose buffer is full takes nothing:
// after the stall time the program says what went out and what did not.
TEST_F(ProgramApply, AStalledLineIsReportedWithWhatWasSentAndWhatWasNot) {
    FillLine();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Apply({"--port", "COM1"}), 1);
    // Without std::regex, which GCC 12 warns about in the sanitizer build.
    const std::string Before = "tonvale: COM1 is not taking data (the line took no data for one "
                               "second): ";
    const std::string After =
        " of the 1326 bytes of the start-up went to the driver, the rest was not sent.\n";
    ASSERT_GT(Output.size(), Before.size() + After.size()) << Output;
    ASSERT_EQ(Output.substr(0, Before.size()), Before) << Output;
    ASSERT_EQ(Output.substr(Output.size() - After.size()), After) << Output;
    const std::string Sent =
        Output.substr(Before.size(), Output.size() - Before.size() - After.size());
    ASSERT_FALSE(Sent.empty());
    ASSERT_EQ(Sent.find_first_not_of("0123456789"), std::string::npos) << Output;
    EXPECT_LT(std::stoi(Sent), 1326);
}

TEST_F(ProgramApply, ABadCommandLineIsStatusTwo) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Said;
    };
    const TCase Cases[] = {
        {{}, "tonvale: --apply needs --port COMn or --board NAME; see --help\n"},
        {{"--preset", "x.txt"}, "tonvale: --apply needs --port COMn or --board NAME; see --help\n"},
        {{"--port", "COM1", "--bogus"}, "tonvale: unknown option '--bogus'; see --help\n"},
        {{"--port", "COM0"},
         "tonvale: --port 'COM0' is not a port name: COM1 to COM255; see "
         "--help\n"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        EXPECT_EQ(Apply(Case.Args), 2);
        EXPECT_EQ(Output, Case.Said);
    }
    TChild Mute({TONVALE_PROGRAM_EXE, "--port", "COM1", "--mute"}, Environment(""));
    EXPECT_EQ(ExitStatus(Mute), 2);
    EXPECT_EQ(Mute.Output(), "tonvale: --mute goes with --apply; see --help\n");
    EXPECT_EQ(Line.Read(1, 100ms), "");
}

} // namespace
} // namespace tonvale
