// The real program as a user runs it, on a real X server (Xvfb), against the
// real virtual board: how it ends. A signal ends it through its normal
// shutdown; after any end, SIGKILL included, a normal user can start it again
// on the same board. Root is not stopped by a terminal's exclusive flag, so
// the program runs as "nobody" when the test runs as root.

#include "board_child.h"
#include "support/child_process.h"
#include "support/program_environment.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale::board {
namespace {

using testing::StartBoard;
using tonvale::testing::FindProgram;
using tonvale::testing::TChild;
using tonvale::testing::TProgramEnvironment;
using tonvale::testing::TXServer;
namespace fs = std::filesystem;

class ProgramExit : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Xvfb = FindProgram("Xvfb");
        Xdotool = FindProgram("xdotool");
        if (!Xvfb || !Xdotool)
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps test installs them)";
        if (::geteuid() == 0) {
            const auto Setpriv = FindProgram("setpriv");
            const passwd* Nobody = ::getpwnam("nobody");
            if (!Setpriv || Nobody == nullptr)
                GTEST_SKIP() << "running as root, and no setpriv or user nobody to run the "
                                "program as a normal user (root ignores the exclusive flag)";
            AsUser = {*Setpriv, "--reuid=" + std::to_string(Nobody->pw_uid),
                      "--regid=" + std::to_string(Nobody->pw_gid), "--clear-groups"};
        }
        Server.emplace(*Xvfb);
        ASSERT_FALSE(Server->Display().empty()) << "Xvfb did not start";
        Board = StartBoard({"--headless"});
        ASSERT_TRUE(Board->Started());
        const auto Path = Board->ReadLine();
        ASSERT_TRUE(Path.has_value());
        BoardPath = *Path;
        // The board's user owns the terminal; the program's user may use it.
        if (!AsUser.empty()) {
            ASSERT_EQ(::chmod(BoardPath.c_str(), 0666), 0);
            RemoveStaleLock();
        }
    }

    // A program that other tests ran as root and killed leaves its lock file
    // behind, which the program's user may not remove from the sticky lock
    // directory (the program then rightly refuses the port): such a lock of
    // an ended process at this terminal's name is no part of this test.
    void RemoveStaleLock() const {
        if (const auto Owner = LockOwner(); Owner && ::kill(*Owner, 0) != 0 && errno == ESRCH)
            ::unlink(LockPath().c_str());
    }

    // Starts the program, answers its port dialog with COM1 (the board), and
    // waits until the board has decoded the whole start-up.
    std::unique_ptr<TChild> StartProgram() {
        std::vector<std::string> Args = AsUser;
        Args.push_back(TONVALE_PROGRAM_EXE);
        // The remembered port cannot be written there, which must not matter.
        const auto Environment = TProgramEnvironment()
                                     .ConfigHome("/nonexistent/tonvale-config")
                                     .Display(Server->Display())
                                     .Port(1, BoardPath)
                                     .Entries();
        auto Program = std::make_unique<TChild>(Args, Environment);
        EXPECT_TRUE(Program->Started());
        // Tab to OK and Space, as the README tells a user.
        TChild Answer({*Xdotool, "search", "--sync", "--name", "Select COM Port", "windowfocus",
                       "--sync", "key", "Tab", "space"},
                      {"DISPLAY=" + Server->Display()});
        const auto Answered = Answer.WaitOrKill(20000);
        EXPECT_TRUE(Answered && WIFEXITED(*Answered) && WEXITSTATUS(*Answered) == 0)
            << Answer.Output();
        for (std::optional<std::string> Line; (Line = Board->ReadLine());)
            if (Line->rfind("band 16 ", 0) == 0)
                return Program;
        ADD_FAILURE() << "the board saw no complete start-up: the port did not open";
        return Program;
    }

    // Waits until the program's user may open the board's terminal again. A
    // killed program cannot clear its exclusive flag, and the board holds the
    // far side open, so the flag stays until the board has seen the last
    // close and cleared it itself: on a busy machine, after a new start's
    // port dialog may have looked. This look is an open and a close that the
    // board counts like any other.
    bool WaitUntilTheLineIsFree() const {
        for (int Try = 0; Try < 2000; ++Try) {
            const int Fd = ::open(BoardPath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            int Exclusive = 1;
            if (Fd >= 0) {
                if (::ioctl(Fd, TIOCGEXCL, &Exclusive) != 0)
                    Exclusive = 1;
                ::close(Fd);
            }
            if (Exclusive == 0)
                return true;
            ::usleep(10000);
        }
        return false;
    }

    // minicom's name for a terminal below /dev: the path under it, "/" as "_".
    std::string LockPath() const {
        std::string Name = fs::path(BoardPath).lexically_relative("/dev").string();
        std::replace(Name.begin(), Name.end(), '/', '_');
        return "/run/lock/LCK.." + Name;
    }

    // The PID in the board's lock file; nullopt while there is none. Another
    // program may hold a lock of that name for a moment, as it looks at its
    // own port: only Pid's own lock counts.
    std::optional<pid_t> LockOwner() const {
        std::ifstream In(LockPath());
        long Pid = 0;
        if (!(In >> Pid))
            return std::nullopt;
        return static_cast<pid_t>(Pid);
    }

    std::optional<std::string> Xvfb;
    std::optional<std::string> Xdotool;
    std::vector<std::string> AsUser;
    std::optional<TXServer> Server;
    std::unique_ptr<TChild> Board;
    std::string BoardPath;
};

TEST_P(ProgramExit, EndsCleanlyOrIsKilledAndStartsAgainOnTheSameBoard) {
    const int Signal = GetParam();
    auto Program = StartProgram();
    const pid_t Pid = Program->Pid();
    if (::access("/run/lock", W_OK) == 0) {
        EXPECT_EQ(LockOwner(), Pid) << "the open took no lock file";
    }
    Program->Signal(Signal);
    const auto Status = Program->Wait();
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    if (Signal == SIGKILL) {
        EXPECT_TRUE(WIFSIGNALED(*Status));
        ASSERT_TRUE(WaitUntilTheLineIsFree()) << "the board never cleared the exclusive flag";
    } else {
        // Its own shutdown ran: status 0, the port closed, the lock file gone.
        EXPECT_TRUE(WIFEXITED(*Status) && WEXITSTATUS(*Status) == 0)
            << "status " << *Status << ": " << Program->Output();
        EXPECT_NE(LockOwner(), Pid) << "the lock file outlived the program";
    }
    // The same board, the same user: the port opens again.
    auto Again = StartProgram();
    Again->Signal(SIGTERM);
    const auto Ended = Again->Wait();
    ASSERT_TRUE(Ended.has_value());
    EXPECT_TRUE(WIFEXITED(*Ended) && WEXITSTATUS(*Ended) == 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramExit, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL),
                         [](const auto& Info) {
                             switch (Info.param) {
                             case SIGTERM:
                                 return std::string("SIGTERM");
                             case SIGINT:
                                 return std::string("SIGINT");
                             case SIGHUP:
                                 return std::string("SIGHUP");
                             default:
                                 return std::string("SIGKILL");
                             }
                         });

// Without a display, one line that says what is missing and what to set, and
// status 1, instead of Qt's abort and its page of plugin advice.
TEST(ProgramStart, WithoutADisplaySaysSoInOneLineAndExitsWithOne) {
    for (const std::string& Display : {std::string(), std::string(":7999")}) {
        SCOPED_TRACE(Display.empty() ? "no DISPLAY" : "DISPLAY=" + Display);
        TProgramEnvironment Environment;
        if (Display.empty())
            Environment.NoDisplay();
        else
            Environment.Display(Display);
        TChild Program({TONVALE_PROGRAM_EXE}, Environment.Entries());
        ASSERT_TRUE(Program.Started());
        const auto Status = Program.Wait();
        ASSERT_TRUE(Status.has_value());
        ASSERT_TRUE(WIFEXITED(*Status)) << "status " << *Status;
        EXPECT_EQ(WEXITSTATUS(*Status), 1);
        const std::string Output = Program.Output();
        EXPECT_EQ(Output.find('\n'), Output.size() - 1) << Output;
        EXPECT_NE(Output.find("DISPLAY"), std::string::npos) << Output;
    }
}

} // namespace
} // namespace tonvale::board
