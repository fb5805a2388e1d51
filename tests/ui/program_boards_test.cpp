// Named boards with the real program on pseudo-terminals, with no display:
// --name-board, --list-boards and --forget-board, each board restored to its
// own last gains by --apply --board, the most boost held, and --identify's
// bytes, all against the tests' own reference bytes.

#include "dsp/reference/fit_cases.h"
#include "expected_bytes.h"
#include "program_fixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::Joined;
using testing::operator+;
using testing::PtyPair;
using testing::TChild;

const std::string Tuned = "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                          "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                          "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n";
const std::string Other = "Filter 1: ON PK Fc 300 Hz Gain -2.0 dB Q 1.41\n"
                          "Filter 2: ON PK Fc 1000 Hz Gain 1.5 dB Q 1.41\n"
                          "Filter 3: ON PK Fc 3000 Hz Gain 0.0 dB Q 1.41\n";

// COM1 is Line, COM2 Second; both pseudo-terminals, known by their ports.
class ProgramBoards : public testing::ProgramTest {
protected:
    int Run(const std::vector<std::string>& Args) {
        std::vector<std::string> Command{TONVALE_PROGRAM_EXE};
        Command.insert(Command.end(), Args.begin(), Args.end());
        TChild Program(
            Command, Pointing(Environment(""), 2, SecondGone ? std::string() : Second.SlavePath()));
        const int Status = ExitStatus(Program);
        Output = Program.Output();
        return Status;
    }
    static std::string Terminal(const std::string& Port) {
        const passwd* User = ::getpwuid(::geteuid());
        return "a terminal of user " + std::string(User != nullptr ? User->pw_name : "?") +
               ", known by " + Port + " alone";
    }

    // "+4.7" for 47 tenths, as the program writes a gain.
    static std::string Db(int Tenths) {
        const int Size = std::abs(Tenths);
        return (Tenths < 0 ? "-" : "+") + std::to_string(Size / 10) + "." +
               std::to_string(Size % 10);
    }
    // Desk on COM2 with the case's most boost; the bytes of its bounded fit.
    ByteString NameDeskForFit(const test::TBoundedFitCase& Case) {
        EXPECT_EQ(Run({"--name-board", "Desk", "--port", "COM2", "--most-boost",
                       Db(Case.MostBoostTenths).substr(1)}),
                  0)
            << Output;
        const auto Gain = [&](int Band) { return static_cast<float>(Case.Tenths[Band]) / 10.0f; };
        return Joined(testing::CodecSetup() + testing::ProgramLoad() +
                      testing::ThreeBands(Gain(0), Gain(1), Gain(2)));
    }

    PtyPair Second;
    bool SecondGone = false;
    std::string Output;
};

TEST_F(ProgramBoards, AreNamedListedAndForgotten) {
    EXPECT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1"}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: Kitchen is the board on COM1 (" + Line.SlavePath() + ", " +
                          Terminal("COM1") + ")\n");
    EXPECT_EQ(Run({"--name-board", "Desk", "--port", "COM2", "--most-boost", "3"}), 0) << Output;
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        std::string Said;
    };
    const TCase Cases[] = {
        // Unique without regard to case, whichever device.
        {{"--name-board", "KITCHEN", "--port", "COM2"},
         1,
         "tonvale: the name KITCHEN is taken by another board (Kitchen)\n"},
        {{"--name-board", std::string(41, 'x'), "--port", "COM1"},
         1,
         "tonvale: a board's name has 1 to 40 characters, not 41\n"},
        {{"--name-board", "Kitchen", "--port", "COM7"},
         1,
         "tonvale: COM7 cannot be named a board: /nonexistent/ttyTONVALE: No such file or "
         "directory\n"},
        {{"--board", "Kitchen", "--port", "COM1"},
         2,
         "tonvale: --port and --board both name the board; name one; see --help\n"},
        {{"--most-boost", "12.5", "--name-board", "Desk", "--port", "COM2"},
         2,
         "tonvale: --most-boost '12.5' is not from 0.0 to 12.0 dB in tenths; see --help\n"},
        {{"--apply", "--board", "Attic"},
         1,
         "tonvale: no board is named Attic; known boards: Kitchen, Desk\n"},
        {{"--forget-board", "Attic"},
         1,
         "tonvale: no board is named Attic; known boards: Kitchen, Desk\n"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        EXPECT_EQ(Run(Case.Args), Case.Status) << Output;
        EXPECT_EQ(Output.substr(0, Output.find("/nonexistent")),
                  Case.Said.substr(0, Case.Said.find("/nonexistent")));
    }
    EXPECT_EQ(Run({"--list-boards"}), 0);
    EXPECT_EQ(Output, "Kitchen\tCOM1\t" + Terminal("COM1") + "\tpresent\nDesk\tCOM2\t" +
                          Terminal("COM2") + "\tpresent\n");
    SecondGone = true;
    EXPECT_EQ(Run({"--list-boards"}), 0);
    EXPECT_EQ(Output, "Kitchen\tCOM1\t" + Terminal("COM1") + "\tpresent\nDesk\t-\t" +
                          Terminal("COM2") + "\tabsent\n");
    EXPECT_EQ(Run({"--apply", "--board", "desk"}), 1);
    EXPECT_EQ(Output, "tonvale: Desk (" + Terminal("COM2") +
                          ", last seen on COM2) is not plugged in; known boards: Kitchen, Desk\n");
    EXPECT_EQ(Run({"--forget-board", "kitchen"}), 0);
    EXPECT_EQ(Output, "tonvale: Kitchen is forgotten\n");
    EXPECT_EQ(Run({"--list-boards"}), 0);
    EXPECT_EQ(Output, "Desk\t-\t" + Terminal("COM2") + "\tabsent\n");
    EXPECT_EQ(Line.ReadAvailable(), "") << "a board command wrote to the line";
}

// Each board gets the gains it was last sent; a preset wins over them.
TEST_F(ProgramBoards, ApplyRestoresEachBoardsOwnLastGains) {
    ASSERT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1"}), 0) << Output;
    ASSERT_EQ(Run({"--name-board", "Desk", "--port", "COM2"}), 0) << Output;
    ASSERT_EQ(Run({"--apply", "--port", "COM1", "--preset", Preset("k.txt", Tuned), "--mute"}), 0)
        << Output;
    ASSERT_EQ(Run({"--apply", "--board", "Desk", "--preset", Preset("d.txt", Other)}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: the board Desk on COM2 is set up\n");
    Line.ReadAvailable();
    Second.ReadAvailable();
    const auto StartUp = [](float G1, float G2, float G3) {
        return testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(G1, G2, G3);
    };
    struct TCase {
        const char* Board;
        PtyPair& Into;
        testing::Writes Expected;
    };
    for (const TCase& Case : {TCase{"Kitchen", Line, StartUp(6, -6, 4.5f) + testing::Mute(true)},
                              TCase{"Desk", Second, StartUp(-2, 1.5f, 0)}}) {
        SCOPED_TRACE(Case.Board);
        EXPECT_EQ(Run({"--apply", "--board", Case.Board}), 0) << Output;
        EXPECT_EQ(Case.Into.ReadAvailable(), Joined(Case.Expected));
    }
    EXPECT_EQ(Line.ReadAvailable(), "");
    EXPECT_EQ(Second.ReadAvailable(), "");
}

// A start preset comes before the last gains; a preset named for the start
// wins over both; one that cannot be read is refused when it is named.
TEST_F(ProgramBoards, AStartPresetComesBeforeTheLastGains) {
    const std::string Bad = Preset("bad.txt", "Filter 1: ON LS Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    EXPECT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1", "--start-preset", Bad}), 1);
    EXPECT_NE(Output.find("tonvale: The preset " + Bad + " was not loaded"), std::string::npos)
        << Output;
    ASSERT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1", "--start-preset",
                   Preset("start.txt", Tuned)}),
              0)
        << Output;
    ASSERT_EQ(Run({"--apply", "--board", "Kitchen", "--preset", Preset("o.txt", Other)}), 0);
    Line.ReadAvailable();
    const auto StartUp = [](float G1, float G2, float G3) {
        return Joined(testing::CodecSetup() + testing::ProgramLoad() +
                      testing::ThreeBands(G1, G2, G3));
    };
    EXPECT_EQ(Run({"--apply", "--board", "Kitchen"}), 0) << Output;
    EXPECT_EQ(Line.ReadAvailable(), StartUp(6, -6, 4.5f));
    ASSERT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1", "--start-preset", ""}), 0);
    EXPECT_EQ(Run({"--apply", "--board", "Kitchen"}), 0) << Output;
    EXPECT_EQ(Line.ReadAvailable(), StartUp(6, -6, 4.5f)) << "the last gains sent";
}

// A preset that asks for more boost than the board takes gets each such band
// held at the most boost, and says so on standard error, band by band.
TEST_F(ProgramBoards, TheMostBoostHoldsEveryBandThatAsksForMore) {
    ASSERT_EQ(Run({"--name-board", "Desk", "--port", "COM2", "--most-boost", "3.0"}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: Desk is the board on COM2 (" + Second.SlavePath() + ", " +
                          Terminal("COM2") + "), most boost +3.0 dB\n");
    EXPECT_EQ(Run({"--apply", "--port", "COM2", "--preset", Preset("t.txt", Tuned)}), 0) << Output;
    EXPECT_NE(Output.find("tonvale: 300 Hz +6.0 dB held at Desk's most boost, +3.0 dB\n"
                          "tonvale: 3 kHz +4.5 dB held at Desk's most boost, +3.0 dB\n"),
              std::string::npos)
        << Output;
    EXPECT_EQ(Second.ReadAvailable(), Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                             testing::ThreeBands(3, -6, 3)));
}

// A window started for the board with a preset: the start-up holds the
// bands at the most boost, and the log says so, band by band.
TEST_F(ProgramBoards, AWindowsStartHoldsThePresetAtTheMostBoost) {
    ASSERT_EQ(Run({"--name-board", "Desk", "--port", "COM2", "--most-boost", "3"}), 0) << Output;
    TChild Window({TONVALE_PROGRAM_EXE, "--board", "Desk", "--preset", Preset("t.txt", Tuned)},
                  Pointing(Environment(), 2, Second.SlavePath()));
    const ByteString Expected =
        Joined(testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(3, -6, 3));
    EXPECT_EQ(Second.Read(Expected.size(), 20s), Expected);
    Window.Signal(SIGTERM);
    EXPECT_EQ(ExitStatus(Window), 0);
    const std::string Log = Window.Output();
    EXPECT_NE(Log.find("300 Hz +6.0 dB held at Desk's most boost, +3.0 dB"), std::string::npos)
        << Log;
    EXPECT_NE(Log.find("3 kHz +4.5 dB held at Desk's most boost, +3.0 dB"), std::string::npos)
        << Log;
}

// A fit for a board with a most boost searches only the gains up to it: the
// reference's optimum over them, not the free optimum held afterwards.
TEST_F(ProgramBoards, AFitForABoardSearchesOnlyTheAllowedGains) {
    const test::TBoundedFitCase& Case = test::BoundedFitCases().front();
    const ByteString Expected = NameDeskForFit(Case);
    EXPECT_EQ(Run({"--apply", "--board", "Desk", "--fit", TONVALE_FIT_FILES "/" + Case.File}), 0)
        << Output;
    EXPECT_EQ(Output.find("held at"), std::string::npos) << Output;
    EXPECT_EQ(Second.ReadAvailable(), Expected);
}

// The same for a window whose board is chosen in the port dialog, from the
// keyboard on an X server of the test's own: the fit waits for the board,
// and the figures printed are those of the gains sent.
TEST_F(ProgramBoards, AWindowFitsForTheBoardChosenInTheDialog) {
    const auto Xvfb = testing::FindProgram("Xvfb");
    const auto Xdotool = testing::FindProgram("xdotool");
    if (!Xvfb || !Xdotool)
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps test installs them)";
    const testing::TXServer Server(*Xvfb);
    ASSERT_FALSE(Server.Display().empty()) << "Xvfb did not start";
    const test::TBoundedFitCase& Case = test::BoundedFitCases().front();
    const ByteString Expected = NameDeskForFit(Case);
    TChild Window({TONVALE_PROGRAM_EXE, "--fit", TONVALE_FIT_FILES "/" + Case.File},
                  Pointing(Environment(Server.Display()), 2, Second.SlavePath()));
    ASSERT_TRUE(Window.Started());
    const auto Run = [&](const std::vector<std::string>& Command) {
        TChild Tool(Command, {"DISPLAY=" + Server.Display()});
        const auto Status = Tool.WaitOrKill(20000);
        EXPECT_TRUE(Status && WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0)
            << (Status ? "" : "still running after 20 s: ") << Tool.Output();
    };
    Run({*Xdotool, "search", "--sync", "--onlyvisible", "--name", "^Select COM Port$",
         "windowfocus", "--sync"});
    EXPECT_TRUE(Second.Read(1, 200ms).empty()) << "sent while the dialog is up";
    // Desk comes first in the list; then Tab to OK and Space.
    Run({*Xdotool, "key", "Home", "Tab", "space"});
    EXPECT_EQ(Second.Read(Expected.size(), 20s), Expected);
    EXPECT_EQ(Second.Read(1, 300ms), "") << "more than the start-up";
    Window.Signal(SIGTERM);
    EXPECT_EQ(ExitStatus(Window), 0);
    const std::string Log = Window.Output();
    EXPECT_EQ(Log.find("held at"), std::string::npos) << Log;
    EXPECT_NE(Log.find("  300 Hz " + Db(Case.Tenths[0]) + " dB, 1 kHz " + Db(Case.Tenths[1]) +
                       " dB, 3 kHz " + Db(Case.Tenths[2]) + " dB\n"),
              std::string::npos)
        << Log;
}

// One rule for every board: a device that is no named board gets nothing.
TEST_F(ProgramBoards, OnlyKnownSendsNothingToADeviceThatIsNoNamedBoard) {
    ASSERT_EQ(Run({"--name-board", "Desk", "--port", "COM2"}), 0) << Output;
    EXPECT_EQ(Run({"--apply", "--port", "COM1", "--only-known"}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: the device on COM1 is no named board; nothing was sent\n");
    EXPECT_EQ(Line.ReadAvailable(), "");
    EXPECT_EQ(Run({"--apply", "--port", "COM2", "--only-known"}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: the board Desk on COM2 is set up\n");
    EXPECT_EQ(Second.ReadAvailable(), Joined(testing::Startup()));
    EXPECT_EQ(Run({"--only-known", "--port", "COM2"}), 2);
}

// Three pulses of mute, then the mute the board was last sent.
TEST_F(ProgramBoards, IdentifySendsThreeMutePulsesAndThenTheMuteItHad) {
    ASSERT_EQ(Run({"--name-board", "Kitchen", "--port", "COM1"}), 0) << Output;
    const testing::Writes Pulses = testing::Mute(true) + testing::Mute(false) +
                                   testing::Mute(true) + testing::Mute(false) +
                                   testing::Mute(true) + testing::Mute(false);
    struct TCase {
        const char* What;
        std::vector<std::string> Args;
        bool Muted;
    };
    const TCase Cases[] = {
        {"--port, unmuted", {"--identify", "--port", "COM1"}, false},
        {"--board, after a muted apply", {"--identify", "--board", "Kitchen"}, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        if (Case.Muted) {
            ASSERT_EQ(Run({"--apply", "--port", "COM1", "--mute"}), 0) << Output;
            Line.ReadAvailable();
        }
        const auto Begun = std::chrono::steady_clock::now();
        EXPECT_EQ(Run(Case.Args), 0) << Output;
        EXPECT_GE(std::chrono::steady_clock::now() - Begun, 1800ms);
        EXPECT_EQ(Output, "tonvale: the board Kitchen on COM1 pulsed its mute three times\n");
        EXPECT_EQ(Line.ReadAvailable(), Joined(Pulses + testing::Mute(Case.Muted)));
    }
}

} // namespace
} // namespace tonvale
