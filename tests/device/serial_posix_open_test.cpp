// The POSIX backend: exclusive ownership against other processes, and what
// counts as a serial port at all.

#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/port_said.h"
#include "support/pty_pair.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::PtyPair;
namespace fs = std::filesystem;
using testing::Exclusive;
using testing::ExclusiveFlag;
using testing::OpenDescriptors;
using testing::OpenThroughBackend;
using testing::OtherProcess;

// ---- Exclusive ownership ------------------------------------------------

TEST_F(Exclusive, AnotherProcessIsRefusedThePortWhileWeHoldIt) {
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_FALSE(OtherProcess([] { return OpenThroughBackend("COM1"); }).Took());
    // A tool that only asks for the lock is refused as well.
    EXPECT_FALSE(OtherProcess([this] {
                     const int Fd = ::open(Line.SlavePath().c_str(), O_RDWR | O_NOCTTY);
                     return Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
                 }).Took());
    ASSERT_TRUE(CloseComPort());
    EXPECT_TRUE(OtherProcess([] { return OpenThroughBackend("COM1"); }).Took());
}

struct HolderCase {
    const char* Holder;
    std::function<bool(const std::string& Path)> Take;
    std::function<void()> LetGo = [] {};
    const char* Says = ""; // what the refusal says beside the system's words
};

class HeldElsewhere : public Exclusive, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HeldElsewhere, WeAreRefusedAPortThatAnotherProcessHolds) {
    {
        const std::string Path = Line.SlavePath();
        OtherProcess Holder([&] { return GetParam().Take(Path); }, GetParam().LetGo);
        ASSERT_TRUE(Holder.Took());
        const std::size_t Before = OpenDescriptors();
        const TComResult Opened = OpenComPort(1);
        EXPECT_FALSE(Opened);
        EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Busy) << testing::Said(Opened.Error());
        EXPECT_NE(testing::Said(Opened.Error()).find(GetParam().Says), std::string::npos)
            << testing::Said(Opened.Error());
        EXPECT_EQ(OpenDescriptors(), Before) << "a refused open left a descriptor open";
        std::string List = "stale";
        ListComPorts(List);
        EXPECT_EQ(List, "");
    }
    EXPECT_TRUE(OpenComPort(1)) << "the port stayed taken after its holder let go";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldElsewhere,
    ::testing::Values(HolderCase{"Tonvale", [](const std::string&) { return OpenComPort(1).Ok(); },
                                 [] { CloseComPort(); }},
                      // As picocom holds a port: its flock alone.
                      HolderCase{"FlockOnly",
                                 [](const std::string& Path) {
                                     const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY);
                                     return Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
                                 },
                                 [] {}, "is held by another program, which has its flock lock"}),
    [](const auto& Info) { return std::string(Info.param.Holder); });

// TIOCEXCL belongs to the terminal: it must be set while we hold the port and
// gone after the close, even though the peer's side keeps the terminal alive.
TEST_F(Exclusive, TerminalIsInExclusiveModeExactlyWhileWeHoldIt) {
    const auto ExclusiveMode = [this] {
        const int Fd = ::open(Line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        int Mode = -1;
        ::ioctl(Fd, TIOCGEXCL, &Mode);
        ::close(Fd);
        return Mode;
    };
    EXPECT_EQ(ExclusiveMode(), 0);
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_EQ(ExclusiveMode(), 1);
    ASSERT_TRUE(CloseComPort());
    EXPECT_EQ(ExclusiveMode(), 0);
}

struct FailedOpenCase {
    const char* What;
    std::string Path;
};

class FailedOpen : public ::testing::TestWithParam<FailedOpenCase> {};

TEST_P(FailedOpen, LeavesNothingOpen) {
    const ComEnvironment Ports{{6, GetParam().Path}};
    const std::size_t Before = OpenDescriptors();
    EXPECT_FALSE(OpenComPort(6));
    EXPECT_EQ(OpenDescriptors(), Before);
    EXPECT_FALSE(CloseComPort());
}

INSTANTIATE_TEST_SUITE_P(Paths, FailedOpen,
                         ::testing::Values(FailedOpenCase{"Missing", testing::NoDevicePath},
                                           FailedOpenCase{"NoDevice", ""},
                                           FailedOpenCase{"Directory", "/tmp"}),
                         [](const auto& Info) { return std::string(Info.param.What); });

// ---- What counts as a serial device -------------------------------------

struct NotADeviceCase {
    const char* What;
    std::function<void(const std::string& Path)> Make;
};

class NotADevice : public ::testing::TestWithParam<NotADeviceCase> {
protected:
    void SetUp() override {
        Dir = fs::temp_directory_path() / ("tonvale-notdev-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override {
        CloseComPort();
        fs::remove_all(Dir);
    }

    fs::path Dir;
};

// A regular file would be overwritten with frames, a FIFO or socket would
// swallow them: only a character device is a port, anything else is missing.
TEST_P(NotADevice, IsRefusedLikeAMissingDevice) {
    const std::string Path = (Dir / "port").string();
    GetParam().Make(Path);
    const ComEnvironment Ports{{1, Path}};
    const TComResult Opened = OpenComPort(1);
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Missing);
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, "");
    EXPECT_FALSE(WriteComPort("frames"));
    if (fs::is_regular_file(Path)) {
        EXPECT_EQ(fs::file_size(Path), 0u) << "the file was written to";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotADevice,
    ::testing::Values(
        NotADeviceCase{"RegularFile", [](const std::string& P) { std::ofstream{P}; }},
        NotADeviceCase{"Directory", [](const std::string& P) { fs::create_directory(P); }},
        NotADeviceCase{"Fifo", [](const std::string& P) { ::mkfifo(P.c_str(), 0600); }},
        NotADeviceCase{"Socket",
                       [](const std::string& P) {
                           const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                           sockaddr_un Address{};
                           Address.sun_family = AF_UNIX;
                           P.copy(Address.sun_path, sizeof Address.sun_path - 1);
                           ::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address);
                           ::close(Fd);
                       }}),
    [](const auto& Info) { return std::string(Info.param.What); });

// ---- Terminals only -----------------------------------------------------

struct NotATerminalCase {
    const char* What;
    std::function<std::string(const PtyPair& Line)> Path;
    const char* Reason;        // what the refusal says
    bool WithoutSysfs = false; // no device records, so only the open can tell
};

// Probes of the same node by tests that run at once would meet each
// other's lock files: each case locks in a directory of its own.
class NotATerminal : public ::testing::TestWithParam<NotATerminalCase> {
protected:
    void SetUp() override {
        platform::posix::SelectLockDirectory(Locks.Path());
        if (GetParam().WithoutSysfs)
            platform::posix::SystemDeviceTree().SysCharDir = testing::NoDevicePath;
    }
    void TearDown() override {
        CloseComPort();
        platform::posix::SystemDeviceTree() = {};
        platform::posix::SelectLockDirectory({});
        EXPECT_TRUE(Locks.Entries().empty()) << "a lock file was left behind";
    }

    PtyPair Line;
    testing::TSharedFolder Locks{0700};
};

// A character device on which the terminal calls fail takes every frame and
// delivers none, and the master side of a pseudo-terminal is a terminal
// program's end: neither is listed or opened, like a missing device. Where
// sysfs tells the device is no terminal, that comes before the lock and the
// open; elsewhere the open tells.
TEST_P(NotATerminal, IsRefusedInTheListAndAtOpenWithTheReason) {
    const std::string Path = GetParam().Path(Line);
    if (::access(Path.c_str(), R_OK | W_OK) != 0)
        GTEST_SKIP() << Path << " cannot be opened here";
    const ComEnvironment Ports{{1, Path}};
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, "");
    EXPECT_EQ(ComListError().Fault, platform::PortFault::Missing) << testing::Said(ComListError());
    const std::size_t Before = OpenDescriptors();
    const TComResult Opened = OpenComPort(1);
    EXPECT_FALSE(Opened);
    EXPECT_EQ(OpenDescriptors(), Before) << "a refused open left a descriptor open";
    const platform::PortError& Error = Opened.Error();
    EXPECT_EQ(Error.Fault, platform::PortFault::Missing);
    EXPECT_EQ(testing::Said(Error).rfind(Path + ": ", 0), 0u) << testing::Said(Error);
    EXPECT_NE(testing::Said(Error).find(GetParam().Reason), std::string::npos)
        << testing::Said(Error);
    EXPECT_FALSE(WriteComPort("frames"));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, NotATerminal,
    ::testing::Values(
        NotATerminalCase{"DevNull", [](const PtyPair&) { return std::string("/dev/null"); },
                         "not a terminal but a mem device"},
        NotATerminalCase{"DevZero", [](const PtyPair&) { return std::string("/dev/zero"); },
                         "not a terminal but a mem device"},
        NotATerminalCase{"DevFull", [](const PtyPair&) { return std::string("/dev/full"); },
                         "not a terminal but a mem device"},
        NotATerminalCase{"DevUrandom", [](const PtyPair&) { return std::string("/dev/urandom"); },
                         "not a terminal but a mem device"},
        NotATerminalCase{"DevNullWithoutSysfs",
                         [](const PtyPair&) { return std::string("/dev/null"); },
                         "not a serial port, its line settings cannot be read", true},
        NotATerminalCase{"Ptmx", [](const PtyPair&) { return std::string("/dev/ptmx"); },
                         "master side of a pseudo-terminal"},
        NotATerminalCase{"DevptsPtmx", [](const PtyPair&) { return std::string("/dev/pts/ptmx"); },
                         "master side of a pseudo-terminal"},
        // Another program's master, by its descriptor.
        NotATerminalCase{"MasterOfALine",
                         [](const PtyPair& Line) {
                             return "/proc/" + std::to_string(::getpid()) + "/fd/" +
                                    std::to_string(Line.Master());
                         },
                         "master side of a pseudo-terminal"}),
    [](const auto& Info) { return std::string(Info.param.What); });
// TIOCEXCL does not stop root: a root instance must read the flag, refuse a
// terminal that another program claimed, and leave that claim alone.
TEST_F(Exclusive, ClaimOfAnotherProgramIsRefusedAndLeftInPlace) {
    ASSERT_EQ(::ioctl(Line.Slave(), TIOCEXCL), 0);
    const TComResult Opened = OpenComPort(1);
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Busy);
    EXPECT_FALSE(CloseComPort());
    EXPECT_EQ(ExclusiveFlag(Line.Slave()), 1) << "the other program's claim was cleared";
    ASSERT_EQ(::ioctl(Line.Slave(), TIOCNXCL), 0);
    EXPECT_TRUE(OpenComPort(1));
}

// A terminal that the user may not open: on Debian and its kin the serial
// devices belong to the dialout group, and the refusal says how to join it.
TEST(Permission, ADeviceTheUserMayNotOpenIsRefusedWithTheWayIntoTheDialoutGroup) {
    if (::geteuid() != 0 || !testing::NobodyIds())
        GTEST_SKIP() << "needs root and the user nobody, for a terminal that nobody may open";
    testing::TSharedFolder Locks(01777);
    ASSERT_TRUE(Locks.Made());
    platform::posix::SelectLockDirectory(Locks.Path());
    const PtyPair Board; // root's, 0620 and group tty
    ComEnvironment Ports;
    Ports.Point(1, Board.SlavePath());
    const std::string Report = testing::ReportAsNobody([&] {
        testing::ChildChecks Checks;
        const TComResult Opened = OpenComPort(1);
        Checks.Expect(!Opened, "the port opened");
        Checks.Expect(Opened.Error().Fault == platform::PortFault::Denied, "not denied");
        Checks.Expect(testing::Said(Opened.Error()) ==
                          Board.SlavePath() + ": " + std::strerror(EACCES) +
                              ". Serial ports need membership of the dialout group: sudo "
                              "adduser $USER dialout, then log out and in again.",
                      "it says: " + testing::Said(Opened.Error()));
        return Checks.Failures();
    });
    platform::posix::SelectLockDirectory({});
    EXPECT_EQ(Report, "");
}

// ---- Closing ------------------------------------------------------------

} // namespace
} // namespace tonvale
