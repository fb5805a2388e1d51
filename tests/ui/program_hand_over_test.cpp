// One program per port: a window that holds COM1 takes what a second start
// for COM1 was asked for (the preset's gains as Load preset takes them, the
// whole set-up, the front), and the second start ends with status 0 without
// opening the port. The socket is checked: anything that is not a request
// of this version changes nothing, another user gets "busy", a socket left
// by a killed window is replaced and anything else at its name is left alone.

#include "expected_bytes.h"
#include "program_fixture.h"

#include <QCryptographicHash>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::FindProgram;
using testing::Joined;
using testing::operator+;
using testing::PtyPair;
using testing::TChild;
namespace fs = std::filesystem;

// What a client gets back for Request on the socket at Path: everything the
// other end sends until it closes; nullopt when nothing listens there.
std::optional<std::string> Exchange(const std::string& Path, const std::string& Request,
                                    std::chrono::milliseconds Patience = 5s) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
        ::close(Fd);
        return std::nullopt;
    }
    if (!Request.empty() && ::write(Fd, Request.data(), Request.size()) < 0) {
        ::close(Fd);
        return std::nullopt;
    }
    std::string Answer;
    char Chunk[512];
    for (pollfd Wait{Fd, POLLIN, 0}; ::poll(&Wait, 1, static_cast<int>(Patience.count())) > 0;) {
        const ssize_t N = ::read(Fd, Chunk, sizeof Chunk);
        if (N <= 0)
            break;
        Answer.append(Chunk, static_cast<std::size_t>(N));
    }
    ::close(Fd);
    return Answer;
}

class ProgramHandOver : public testing::ProgramTest {
protected:
    void TearDown() override {
        Windows.clear();
        ProgramTest::TearDown();
    }

    // A pseudo-terminal has no identity of its own: its socket is named for
    // its node, the first 32 hex digits of the SHA-256 of
    // "node device MAJOR:MINOR at DEV/INODE".
    static std::string DeviceName(const std::string& Device) {
        struct stat Info {};
        EXPECT_EQ(::stat(Device.c_str(), &Info), 0);
        const std::string Node = "node device " + std::to_string(major(Info.st_rdev)) + ":" +
                                 std::to_string(minor(Info.st_rdev)) + " at " +
                                 std::to_string(Info.st_dev) + "/" + std::to_string(Info.st_ino);
        return QCryptographicHash::hash(QByteArray::fromStdString(Node), QCryptographicHash::Sha256)
            .toHex()
            .left(32)
            .toStdString();
    }
    std::string Socket() const { return Runtime() + "/tonvale-" + DeviceName(Line.SlavePath()); }
    // A request of this version for Line's device.
    std::string Request(const std::string& Rest) const {
        return R"({"version":2,"device":")" + DeviceName(Line.SlavePath()) + "\"" + Rest + "}\n";
    }

    // A window on COM1 (or Environment's port) that has sent its start-up
    // into Into.
    TChild& StartWindow(PtyPair& Into, std::vector<std::string> Environment, int Port = 1) {
        Windows.push_back(std::make_unique<TChild>(
            std::vector<std::string>{TONVALE_PROGRAM_EXE, "--port", "COM" + std::to_string(Port)},
            std::move(Environment)));
        const ByteString StartUp = Joined(testing::Startup());
        EXPECT_EQ(Into.Read(StartUp.size(), 20s), StartUp);
        return *Windows.back();
    }
    TChild& StartWindow() { return StartWindow(Line, Environment()); }

    // A second start with Args; its status, and its output in Output.
    int SecondStart(const std::vector<std::string>& Args,
                    const std::vector<std::string>& Prefix = {}) {
        std::vector<std::string> Command = Prefix;
        Command.push_back(TONVALE_PROGRAM_EXE);
        Command.insert(Command.end(), Args.begin(), Args.end());
        TChild Program(Command, Environment(""));
        const int Status = ExitStatus(Program);
        Output = Program.Output();
        return Status;
    }

    // What the window said on its way out.
    static std::string EndWindow(TChild& Window) {
        Window.Signal(SIGTERM);
        EXPECT_EQ(ExitStatus(Window), 0);
        return Window.Output();
    }

    std::vector<std::unique_ptr<TChild>> Windows;
    std::string Output;
};

TEST_F(ProgramHandOver, ThePresetsGainsGoToTheWindowAsLoadPresetTakesThem) {
    StartWindow();
    struct TCase {
        const char* What;
        bool Apply;
        std::string Preset;
        testing::Writes Expected; // each slider that moves sends the three bands
    };
    const TCase Cases[] = {
        {"tonvale --port COM1 --preset F", false,
         "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
         "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
         "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n",
         testing::ThreeBands(6, 0, 0) + testing::ThreeBands(6, -6, 0) +
             testing::ThreeBands(6, -6, 4.5f)},
        {"tonvale --apply --port COM1 --preset F", true,
         "Filter 1: ON PK Fc 300 Hz Gain -3.0 dB Q 1.41\n"
         "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n",
         testing::ThreeBands(-3, -6, 4.5f) + testing::ThreeBands(-3, 0, 4.5f)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        std::vector<std::string> Args{"--port", "COM1", "--preset", Preset("f.txt", Case.Preset)};
        if (Case.Apply)
            Args.insert(Args.begin(), "--apply");
        EXPECT_EQ(SecondStart(Args), 0) << Output;
        EXPECT_EQ(Output, "tonvale: COM1 is held by a Tonvale window: the window took the "
                          "preset's gains\n");
        const ByteString Expected = Joined(Case.Expected);
        EXPECT_EQ(Line.Read(Expected.size(), 10s), Expected);
        EXPECT_EQ(Line.Read(1, 200ms), "");
    }
}

TEST_F(ProgramHandOver, ApplyWithoutAPresetSetsTheBoardUpAgainAndThePortAloneRaisesTheWindow) {
    StartWindow();
    struct TCase {
        std::vector<std::string> Args;
        std::string Said;
        testing::Writes Expected;
    };
    const TCase Cases[] = {
        {{"--apply", "--port", "COM1"}, "the window set the board up again", testing::Startup()},
        {{"--apply", "--port", "COM1", "--mute"},
         "the window set the board up again",
         testing::Startup() + testing::Mute(true)},
        // Muted now: the set-up again ends with the mute message.
        {{"--apply", "--port", "COM1"},
         "the window set the board up again",
         testing::Startup() + testing::Mute(true)},
        {{"--port", "COM1"}, "the window came to the front", {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        EXPECT_EQ(SecondStart(Case.Args), 0) << Output;
        EXPECT_EQ(Output, "tonvale: COM1 is held by a Tonvale window: " + Case.Said + "\n");
        const ByteString Expected = Joined(Case.Expected);
        EXPECT_EQ(Line.Read(Expected.size(), 10s), Expected);
        EXPECT_EQ(Line.Read(1, 200ms), "");
    }
}

TEST_F(ProgramHandOver, ARefusedPresetIsReportedAndHandsNothingOver) {
    StartWindow();
    const std::string Path = Preset("ls.txt", "Filter 1: ON LS Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    EXPECT_EQ(SecondStart({"--apply", "--port", "COM1", "--preset", Path}), 1);
    EXPECT_NE(Output.find("tonvale: The preset " + Path +
                          " was not loaded: on line 1, the filter type is LS"),
              std::string::npos)
        << Output;
    EXPECT_EQ(Line.Read(1, 300ms), "");
}

// A window whose line takes no data takes the gains, but answers that its
// line is not ready: the second start reports the hand-over as failed.
TEST_F(ProgramHandOver, AWindowWhoseLineTakesNoDataSaysSoAndTheSecondStartFails) {
    StartWindow();
    FillLine();
    ASSERT_FALSE(HasFatalFailure());
    const std::string Path = Preset("f.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    EXPECT_EQ(SecondStart({"--port", "COM1", "--preset", Path}), 1);
    EXPECT_EQ(Output, "tonvale: COM1 is held by a Tonvale window, and the hand-over to it failed: "
                      "the window took it, but its line is not ready: Tonvale - COM1 not taking "
                      "data\n");
}

// A window whose port is gone for good holds no port: it stops listening, so
// that nothing is handed to a window without a board.
TEST_F(ProgramHandOver, AWindowWhosePortIsLostStopsTakingHandOvers) {
    StartWindow();
    // Named for the terminal's node, which goes with it.
    const std::string Path = Socket();
    ASSERT_TRUE(Exchange(Path, "", 100ms)) << "the window does not listen";
    Line.CloseMaster();
    const auto Deadline = std::chrono::steady_clock::now() + 10s;
    while (Exchange(Path, "", 100ms) && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(Exchange(Path, "", 100ms)) << "a window whose port is lost still listens";
}

// Every one dropped with one line of the window's log, and nothing sent;
// a good request afterwards still works.
TEST_F(ProgramHandOver, AnythingButARequestOfThisVersionChangesNothing) {
    TChild& Window = StartWindow();
    const std::string Oversized = std::string(300, ' ') + "\n";
    const std::string Padded =
        Request(R"(,"request":"setup","pad":")" + std::string(200, 'x') + "\"");
    const std::vector<std::string> Bad{
        "garbage\n", "[60,-60,45]\n",
        // The version before the device was named.
        R"({"version":1,"request":"setup"})"
        "\n",
        R"({"version":2,"request":"setup"})"
        "\n",
        R"({"version":2,"device":"COM1","request":"setup"})"
        "\n",
        R"({"request":"setup"})"
        "\n",
        Request(R"(,"request":"format")"), Request(R"(,"request":"gains","gains":[60,-60])"),
        Request(R"(,"request":"gains","gains":[60,-60,121])"),
        Request(R"(,"request":"gains","gains":[6.5,0,0])"),
        Request(R"(,"request":"gains","gains":["60",0,0])"),
        Request(R"(,"request":"setup","mute":"yes")"), Oversized,
        std::string(400, 'x'), // no line end at all
        Padded,
        "", // says nothing for two seconds
    };
    for (const std::string& Request : Bad) {
        SCOPED_TRACE(Request.substr(0, 60));
        EXPECT_EQ(Exchange(Socket(), Request), std::optional<std::string>(""));
    }
    EXPECT_EQ(Line.Read(1, 300ms), "") << "a dropped request sent something";
    // Another device's request, well formed, is refused, never taken.
    const std::string Stranger = R"({"version":2,"device":")" + std::string(32, 'a') +
                                 R"(","request":"setup"})"
                                 "\n";
    EXPECT_EQ(
        Exchange(Socket(), Stranger),
        std::optional<std::string>(R"({"refused":"this window holds another device","version":2})"
                                   "\n"));
    EXPECT_EQ(Line.Read(1, 300ms), "") << "a request for another device sent something";
    EXPECT_EQ(Exchange(Socket(), Request(R"(,"request":"setup")")),
              std::optional<std::string>(R"({"version":2})"
                                         "\n"));
    const ByteString StartUp = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(StartUp.size(), 10s), StartUp);
    const std::string Log = EndWindow(Window);
    std::size_t Dropped = 0;
    for (std::size_t At = 0; (At = Log.find("a hand-over request was dropped", At)) != Log.npos;
         ++At)
        ++Dropped;
    EXPECT_EQ(Dropped, Bad.size()) << Log;
}

// Root passes by folder permissions, so another user is played by nobody:
// its own start finds no window of its own and meets the port the window
// holds.
TEST_F(ProgramHandOver, AnotherUserGetsBusyNotTheWindow) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run a second start as another user";
    const auto Setpriv = FindProgram("setpriv");
    const passwd* Nobody = ::getpwnam("nobody");
    if (!Setpriv || Nobody == nullptr)
        GTEST_SKIP() << "needs setpriv and the user nobody";
    StartWindow();
    // The line may be opened by anyone; the folders stay the window's.
    ASSERT_EQ(::chmod(Line.SlavePath().c_str(), 0666), 0);
    ASSERT_EQ(::chmod(Scratch.c_str(), 0755), 0);
    const std::string Path = Preset("f.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    ASSERT_EQ(::chmod(Path.c_str(), 0644), 0);
    const std::vector<std::string> AsNobody{*Setpriv, "--reuid=" + std::to_string(Nobody->pw_uid),
                                            "--regid=" + std::to_string(Nobody->pw_gid),
                                            "--clear-groups"};
    EXPECT_EQ(SecondStart({"--apply", "--port", "COM1", "--preset", Path}, AsNobody), 1);
    // Held: by the window's lock file, or by its exclusive claim.
    EXPECT_TRUE(
        Output.starts_with("tonvale: COM1 could not be opened. ") &&
        (Output.find("is locked by process") != Output.npos || Output.find("busy") != Output.npos))
        << Output;
    EXPECT_EQ(Line.Read(1, 300ms), "");
}

TEST_F(ProgramHandOver, ASocketLeftByAKilledWindowIsReplaced) {
    TChild& Killed = StartWindow();
    Killed.Signal(SIGKILL);
    Killed.Wait();
    struct stat Left {};
    ASSERT_EQ(::lstat(Socket().c_str(), &Left), 0) << "the killed window left no socket";
    ASSERT_TRUE(S_ISSOCK(Left.st_mode));
    // The exclusive claim ends with the terminal's last close; the pair's
    // own descriptor keeps it open, so the test ends the claim itself.
    ASSERT_EQ(::ioctl(Line.Slave(), TIOCNXCL), 0);
    StartWindow();
    EXPECT_EQ(SecondStart({"--apply", "--port", "COM1"}), 0) << Output;
    const ByteString StartUp = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(StartUp.size(), 10s), StartUp);
}

// Anything at the socket's name but a socket of the user's own is no
// window's leftover: it is neither followed nor removed, and the window
// says why it takes no hand-over.
TEST_F(ProgramHandOver, AnythingElseAtTheSocketsNameIsLeftAlone) {
    const std::string Target = Preset("target.txt", "keep me");
    for (const bool Link : {false, true}) {
        SCOPED_TRACE(Link ? "a link" : "a regular file");
        fs::remove(Socket());
        if (Link)
            fs::create_symlink(Target, Socket());
        else
            Preset("run/tonvale-" + DeviceName(Line.SlavePath()), "mine");
        TChild& Window = StartWindow();
        EXPECT_EQ(SecondStart({"--apply", "--port", "COM1"}), 1);
        EXPECT_NE(Output.find("could not be opened"), std::string::npos) << Output;
        EXPECT_EQ(Line.Read(1, 200ms), "");
        const std::string Log = EndWindow(Window);
        EXPECT_NE(Log.find("is not a socket of this user's; left alone"), std::string::npos) << Log;
        EXPECT_EQ(fs::is_symlink(Socket()), Link);
        EXPECT_TRUE(fs::exists(Socket()));
        std::ifstream Kept(Target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "keep me");
    }
}

// A connection of its own to the socket at Path, without waiting: -1 when
// the socket takes none now.
int ConnectNow(const std::string& Path) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Path.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (::connect(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0)
        return Fd;
    ::close(Fd);
    return -1;
}

// A flood of connections, held open, far past the window's file limit: the
// window keeps at most 16 open and closes the rest at once, and once the
// flood is over a second start hands over as ever. Without the bound the
// window ran out of descriptors, its server closed and the socket was gone
// for good.
TEST_F(ProgramHandOver, AFloodOfConnectionsPastTheFileLimitLeavesTheHandOverWorking) {
    constexpr int Limit = 128;
    constexpr std::size_t Flood = 600;
    Windows.push_back(std::make_unique<TChild>(
        std::vector<std::string>{"/usr/bin/prlimit", "--nofile=" + std::to_string(Limit),
                                 TONVALE_PROGRAM_EXE, "--port", "COM1"},
        Environment()));
    const ByteString StartUp = Joined(testing::Startup());
    ASSERT_EQ(Line.Read(StartUp.size(), 20s), StartUp);
    TChild& Window = *Windows.back();

    std::vector<int> Held;
    const auto Until = std::chrono::steady_clock::now() + 5s;
    while (Held.size() < Flood && std::chrono::steady_clock::now() < Until) {
        if (const int Fd = ConnectNow(Socket()); Fd >= 0)
            Held.push_back(Fd);
        else
            std::this_thread::sleep_for(1ms);
    }
    const std::size_t Connected = Held.size();
    for (const int Fd : Held)
        ::close(Fd);
    EXPECT_EQ(Connected, Flood) << "the socket stopped taking connections";

    int Status = -1;
    for (int Try = 0; Try < 5 && Status != 0; ++Try) {
        if (Try > 0)
            std::this_thread::sleep_for(1s);
        Status = SecondStart({"--apply", "--port", "COM1"});
    }
    EXPECT_EQ(Status, 0) << Output;
    EXPECT_EQ(Line.Read(StartUp.size(), 10s), StartUp);
    const std::string Log = EndWindow(Window);
    EXPECT_NE(Log.find("more than 16 connections at once"), std::string::npos) << Log;
}

// Without XDG_RUNTIME_DIR (su, sudo -i, a container) both starts meet in a
// folder of the user's own under the system's temporary folder, made 0700.
// One that is not the user's alone (of another mode, or a link) is refused
// with one log line, and nothing is made or changed in it.
TEST_F(ProgramHandOver, WithoutARuntimeFolderAPrivateOneInTheTemporaryFolderServes) {
    const fs::path Temporary = Scratch / "tmp";
    const fs::path Private = Temporary / ("tonvale-" + std::to_string(::geteuid()));
    const fs::path Elsewhere = Scratch / "elsewhere";
    for (const char* Layout : {"none", "mode 0755", "a link"}) {
        SCOPED_TRACE(Layout);
        fs::remove_all(Temporary);
        fs::remove_all(Elsewhere);
        ASSERT_TRUE(fs::create_directory(Temporary));
        ASSERT_TRUE(fs::create_directory(Elsewhere));
        const std::string Kind = Layout;
        if (Kind == "mode 0755") {
            ASSERT_EQ(::mkdir(Private.c_str(), 0755), 0);
        } else if (Kind == "a link") {
            ASSERT_EQ(::chmod(Elsewhere.c_str(), 0700), 0);
            fs::create_directory_symlink(Elsewhere, Private);
        }
        std::vector<std::string> Without = Environment();
        std::erase_if(Without,
                      [](const std::string& V) { return V.starts_with("XDG_RUNTIME_DIR="); });
        Without.push_back("TMPDIR=" + Temporary.string());
        TChild& Window = StartWindow(Line, Without);
        std::vector<std::string> Second = Without;
        std::erase_if(Second,
                      [](const std::string& V) { return V.starts_with("QT_QPA_PLATFORM="); });
        TChild Program({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM1"}, Second);
        const int Status = ExitStatus(Program);
        if (Kind == "none") {
            EXPECT_EQ(Status, 0) << Program.Output();
            const ByteString StartUp = Joined(testing::Startup());
            EXPECT_EQ(Line.Read(StartUp.size(), 10s), StartUp);
            struct stat Info {};
            ASSERT_EQ(::lstat(Private.c_str(), &Info), 0);
            EXPECT_TRUE(S_ISDIR(Info.st_mode));
            EXPECT_EQ(Info.st_mode & 07777, 0700u);
            EndWindow(Window);
            continue;
        }
        EXPECT_EQ(Status, 1) << Program.Output();
        EXPECT_EQ(Line.Read(1, 200ms), "");
        const std::string Log = EndWindow(Window);
        const std::string Said = "XDG_RUNTIME_DIR is not set and " + Private.string();
        EXPECT_NE(Log.find(Said), std::string::npos) << Log;
        EXPECT_EQ(Log.find(Said), Log.rfind(Said)) << "said more than once: " << Log;
        EXPECT_TRUE(fs::is_empty(Kind == "a link" ? Elsewhere : Private));
        if (Kind == "mode 0755") {
            EXPECT_EQ(fs::status(Private).permissions(), fs::perms(0755));
        }
    }
}

TEST_F(ProgramHandOver, EachPortHasItsWindowAndAHandOverGoesToThePortNamed) {
    PtyPair Second;
    const std::vector<std::string> Both = Pointing(Environment(), 2, Second.SlavePath());
    StartWindow(Line, Both, 1);
    StartWindow(Second, Both, 2);
    TChild Program({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM2", "--mute"}, Both);
    EXPECT_EQ(ExitStatus(Program), 0) << Program.Output();
    const ByteString Expected = Joined(testing::Startup() + testing::Mute(true));
    EXPECT_EQ(Second.Read(Expected.size(), 10s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "") << "COM1's window took COM2's hand-over";
}

// --identify beside the window: the window pulses its own board's mute and
// ends with the mute it shows.
TEST_F(ProgramHandOver, IdentifyGoesToTheWindowThatHoldsTheBoard) {
    StartWindow();
    EXPECT_EQ(SecondStart({"--identify", "--port", "COM1"}), 0) << Output;
    EXPECT_EQ(Output, "tonvale: COM1 is held by a Tonvale window: the window pulsed the board's "
                      "mute three times\n");
    const ByteString Expected = Joined(
        testing::Mute(true) + testing::Mute(false) + testing::Mute(true) + testing::Mute(false) +
        testing::Mute(true) + testing::Mute(false) + testing::Mute(false));
    EXPECT_EQ(Line.Read(Expected.size(), 10s), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "");
}

// The fault this guards against: a window on COM1 took a second start's
// preset for another device that was also called COM1, and the second start
// said it was done. A second start reaches only the window that holds its
// own device; with none, it acts on its device itself.
TEST_F(ProgramHandOver, ASecondStartForAnotherDeviceOfTheSameNumberActsItself) {
    StartWindow();
    PtyPair Other;
    const std::vector<std::string> OtherAsCom1 = Pointing(Environment(""), 1, Other.SlavePath());
    const std::string Path = Preset("g.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n");
    TChild Program({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM1", "--preset", Path},
                   OtherAsCom1);
    EXPECT_EQ(ExitStatus(Program), 0) << Program.Output();
    EXPECT_EQ(Program.Output(), "tonvale: the board on COM1 is set up\n");
    const ByteString Expected =
        Joined(testing::CodecSetup() + testing::ProgramLoad() + testing::ThreeBands(6, 0, 0));
    EXPECT_EQ(Other.ReadAvailable(), Expected);
    EXPECT_EQ(Line.Read(1, 300ms), "") << "the window took another device's preset";
}

// Two windows on two devices; a second start for each device, whatever
// number it is given under, reaches the window that holds that device.
TEST_F(ProgramHandOver, TwoWindowsOnTwoDevicesAreEachReachedByTheirOwnDevice) {
    PtyPair Second;
    const std::vector<std::string> Both = Pointing(Environment(), 2, Second.SlavePath());
    StartWindow(Line, Both, 1);
    StartWindow(Second, Both, 2);
    struct TCase {
        PtyPair& Meant;
        PtyPair& Other;
    };
    for (const TCase& Case : {TCase{Line, Second}, TCase{Second, Line}}) {
        // The device meant is COM5 for this start.
        const std::vector<std::string> Renumbered =
            Pointing(Environment(""), 5, Case.Meant.SlavePath());
        TChild Program({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM5", "--mute"}, Renumbered);
        EXPECT_EQ(ExitStatus(Program), 0) << Program.Output();
        EXPECT_EQ(Program.Output(), "tonvale: COM5 is held by a Tonvale window: the window set the "
                                    "board up again\n");
        const ByteString Expected = Joined(testing::Startup() + testing::Mute(true));
        EXPECT_EQ(Case.Meant.Read(Expected.size(), 10s), Expected);
        EXPECT_EQ(Case.Other.Read(1, 300ms), "") << "the other window took the hand-over";
    }
}

} // namespace
} // namespace tonvale
