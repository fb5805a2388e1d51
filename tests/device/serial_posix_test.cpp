// The POSIX serial backend: how COM names find devices, exclusive ownership
// against other processes, the line settings on a real pseudo-terminal, and
// writes that neither stop short nor wait for ever.

#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_output_drain.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "support/byte_text.h"
#include "support/elapsed.h"
#include "support/pty_pair.h"

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::InvalidPortHandle;
using platform::SystemBackend;
using testing::ComEnvironment;
using testing::Pattern;
using testing::PtyPair;
using testing::Since;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::size_t OpenDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Everything that a peer which had stopped reading has let pile up.
ByteString DrainPeer(PtyPair& Line) {
    ByteString All;
    for (ByteString Chunk; !(Chunk = Line.Read(1 << 20, 100ms)).empty();)
        All += Chunk;
    return All;
}

// Another process that takes something (a port, a lock) and keeps it until
// this object is destroyed; then it lets go (LetGo) and ends.
class OtherProcess {
public:
    explicit OtherProcess(
        const std::function<bool()>& Take, const std::function<void()>& LetGo = [] {}) {
        int Ready[2];
        int Release[2];
        if (::pipe2(Ready, O_CLOEXEC) != 0 || ::pipe2(Release, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        FPid = ::fork();
        if (FPid == 0) {
            ::close(Ready[0]);
            ::close(Release[1]);
            const char Took = Take() ? 'y' : 'n';
            [[maybe_unused]] auto Sent = ::write(Ready[1], &Took, 1);
            char Byte;
            [[maybe_unused]] auto Got = ::read(Release[0], &Byte, 1); // until released
            LetGo();
            ::_exit(0);
        }
        ::close(Ready[1]);
        ::close(Release[0]);
        FRelease = Release[1];
        char Took = 'n';
        FTook = ::read(Ready[0], &Took, 1) == 1 && Took == 'y';
        ::close(Ready[0]);
    }
    ~OtherProcess() {
        ::close(FRelease);
        int Status = 0;
        ::waitpid(FPid, &Status, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Took() const { return FTook; }

private:
    pid_t FPid = -1;
    int FRelease = -1;
    bool FTook = false;
};

bool OpenThroughBackend(const std::string& Name) {
    return SystemBackend().OpenPort(Name) != InvalidPortHandle;
}

// ---- Port names ---------------------------------------------------------

// A /dev and /sys/class/tty of the test's own making.
class FakeDeviceTree {
public:
    FakeDeviceTree() {
        std::string Template = (fs::temp_directory_path() / "tonvale-devXXXXXX").string();
        FRoot = ::mkdtemp(Template.data());
        fs::create_directories(FRoot / "dev");
        fs::create_directories(FRoot / "sys");
    }
    ~FakeDeviceTree() {
        std::error_code Ignored;
        fs::remove_all(FRoot, Ignored);
    }
    FakeDeviceTree(const FakeDeviceTree&) = delete;
    FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

    // UartType: the sysfs "type" of a ttyS node; nullopt writes no record.
    void Add(const std::string& Name, std::optional<int> UartType = std::nullopt) {
        std::ofstream(FRoot / "dev" / Name).put('\n');
        if (UartType) {
            fs::create_directories(FRoot / "sys" / Name);
            std::ofstream(FRoot / "sys" / Name / "type") << *UartType << '\n';
        }
    }
    // A sysfs device directory with the given attributes; Link, when given,
    // becomes the tty's "device" link to Path/Link.
    void AddSysDevice(const std::string& Path,
                      const std::vector<std::pair<std::string, std::string>>& Attributes) {
        fs::create_directories(FRoot / "devices" / Path);
        for (const auto& [Name, Value] : Attributes)
            std::ofstream(FRoot / "devices" / Path / Name) << Value << '\n';
    }
    void LinkTty(const std::string& Name, const std::string& DevicePath) {
        fs::create_directories(FRoot / "sys" / Name);
        fs::create_directories(FRoot / "devices" / DevicePath);
        fs::create_directory_symlink(FRoot / "devices" / DevicePath,
                                     FRoot / "sys" / Name / "device");
    }
    std::string Dev(const std::string& Name) const { return (FRoot / "dev" / Name).string(); }
    platform::posix::DeviceTree Tree() const {
        return {(FRoot / "dev").string(), (FRoot / "sys").string()};
    }

private:
    fs::path FRoot;
};

TEST(PortNames, SerialDevicesCountUsbThenAcmThenUartsNumerically) {
    FakeDeviceTree Devices;
    for (const char* Name : {"ttyS10", "ttyUSB10", "ttyACM1", "ttyUSB2", "ttyS0", "ttyACM0"})
        Devices.Add(Name, std::string(Name).starts_with("ttyS") ? std::optional(4) : std::nullopt);
    Devices.Add("ttyS1", 0); // a placeholder node without a UART
    Devices.Add("ttyS2");    // no sysfs record: cannot tell, so it counts
    for (const char* Other : {"tty0", "ttyUSB", "ttyUSBx1", "ttyS3.bak", "ttyAMA0", "null"})
        Devices.Add(Other);

    EXPECT_EQ(platform::posix::ListSerialDevices(Devices.Tree()),
              (std::vector<std::string>{Devices.Dev("ttyUSB2"), Devices.Dev("ttyUSB10"),
                                        Devices.Dev("ttyACM0"), Devices.Dev("ttyACM1"),
                                        Devices.Dev("ttyS0"), Devices.Dev("ttyS2"),
                                        Devices.Dev("ttyS10")}));
}

struct NameCase {
    const char* Name;
    std::optional<std::string> Expected; // a device name in the fake tree, or a path
};

class ResolvePortPath : public ::testing::TestWithParam<NameCase> {
protected:
    ResolvePortPath() {
        Devices.Add("ttyUSB0");
        Devices.Add("ttyACM3");
        Devices.Add("ttyS0", 4);
        Devices.Add("ttyS1", 4);
    }

    std::optional<std::string> Lookup(const std::string& Name) const {
        const auto Found = Environment.find(Name);
        if (Found == Environment.end())
            return std::nullopt;
        return Found->second;
    }

    FakeDeviceTree Devices;
    std::map<std::string, std::string> Environment{
        {"TONVALE_COM2", "/dev/pts/7"}, {"TONVALE_COM3", ""}, {"TONVALE_COM0", "/dev/ttyX"}};
};

TEST_P(ResolvePortPath, EnvironmentFirstThenTheNthDevice) {
    const auto Path = platform::posix::ResolvePortPath(
        GetParam().Name, [this](const std::string& Name) { return Lookup(Name); }, Devices.Tree());
    std::optional<std::string> Expected = GetParam().Expected;
    if (Expected && !Expected->starts_with("/"))
        Expected = Devices.Dev(*Expected);
    EXPECT_EQ(Path, Expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ResolvePortPath,
                         ::testing::Values(NameCase{"COM1", "ttyUSB0"},    // first device
                                           NameCase{"COM2", "/dev/pts/7"}, // variable set
                                           NameCase{"COM3", std::nullopt}, // variable empty
                                           NameCase{"COM4", "ttyS1"},      // fourth device
                                           NameCase{"COM5", std::nullopt}, // beyond the devices
                                           NameCase{"COM0", "/dev/ttyX"},  // only by variable
                                           NameCase{"COM255", std::nullopt},
                                           NameCase{"COM03", std::nullopt},
                                           NameCase{"COM", std::nullopt},
                                           NameCase{"LPT1", std::nullopt},
                                           NameCase{"COM1x", std::nullopt}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A /dev or sysfs that cannot be read lists no device; it never throws.
TEST(PortNames, UnreadableTreesListNothingWithoutThrowing) {
    FakeDeviceTree Devices;
    Devices.Add("ttyUSB0");
    const std::string File = Devices.Dev("ttyUSB0");
    for (const platform::posix::DeviceTree& Tree :
         {platform::posix::DeviceTree{"/nonexistent/dev", "/nonexistent/sys"},
          platform::posix::DeviceTree{File, File}}) {
        SCOPED_TRACE(Tree.DevDir);
        std::vector<std::string> Found{"stale"};
        EXPECT_NO_THROW(Found = platform::posix::ListSerialDevices(Tree));
        EXPECT_TRUE(Found.empty());
    }
}

TEST(PortNames, WithoutAVariableNoComZeroExists) {
    FakeDeviceTree Devices;
    Devices.Add("ttyUSB0");
    EXPECT_EQ(platform::posix::ResolvePortPath(
                  "COM0", [](const std::string&) { return std::nullopt; }, Devices.Tree()),
              std::nullopt);
}

TEST(PortNames, UsbDevicesAreDescribedByProductAndSerialNumber) {
    FakeDeviceTree Devices;
    // An FTDI adapter: the tty sits below the interface, below the device.
    Devices.Add("ttyUSB0");
    Devices.AddSysDevice(
        "usb1/1-1", {{"idVendor", "0403"}, {"product", "FT232R USB UART"}, {"serial", "A50285BI"}});
    Devices.LinkTty("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0");
    // A CDC-ACM device without a serial number: the link is the interface.
    Devices.Add("ttyACM0");
    Devices.AddSysDevice("usb1/1-2", {{"idVendor", "2341"}, {"product", " Arduino Uno \r"}});
    Devices.LinkTty("ttyACM0", "usb1/1-2/1-2:1.0");
    // An on-board UART: no USB device above it.
    Devices.Add("ttyS0");
    Devices.LinkTty("ttyS0", "platform/serial8250/tty/ttyS0");
    // A stable name that links to the adapter's node.
    fs::create_symlink(Devices.Dev("ttyUSB0"), Devices.Dev("by-id-link"));

    struct TCase {
        std::string Device;
        std::string Expected;
    };
    const TCase Cases[] = {
        {Devices.Dev("ttyUSB0"), "FT232R USB UART A50285BI"},
        {Devices.Dev("by-id-link"), "FT232R USB UART A50285BI"},
        {Devices.Dev("ttyACM0"), "Arduino Uno"},
        {Devices.Dev("ttyS0"), ""},
        {"/dev/pts/7", ""},
        {Devices.Dev("ttyUSB9"), ""}, // gone
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Device);
        EXPECT_EQ(platform::posix::DescribeSerialDevice(Case.Device, Devices.Tree()),
                  Case.Expected);
    }
}

// ---- Exclusive ownership ------------------------------------------------

// The terminal's TIOCEXCL flag, read through any descriptor of it.
int ExclusiveFlag(int Fd) {
    int Mode = -1;
    ::ioctl(Fd, TIOCGEXCL, &Mode);
    return Mode;
}

class Exclusive : public ::testing::Test {
protected:
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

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
};

class HeldElsewhere : public Exclusive, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HeldElsewhere, WeAreRefusedAPortThatAnotherProcessHolds) {
    {
        const std::string Path = Line.SlavePath();
        OtherProcess Holder([&] { return GetParam().Take(Path); }, GetParam().LetGo);
        ASSERT_TRUE(Holder.Took());
        const std::size_t Before = OpenDescriptors();
        EXPECT_FALSE(OpenComPort(1));
        EXPECT_EQ(OpenDescriptors(), Before) << "a refused open left a descriptor open";
        std::string List = "stale";
        ListComPorts(List);
        EXPECT_EQ(List, "");
    }
    EXPECT_TRUE(OpenComPort(1)) << "the port stayed taken after its holder let go";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldElsewhere,
    ::testing::Values(HolderCase{"Tonvale", [](const std::string&) { return OpenComPort(1); },
                                 [] { CloseComPort(); }},
                      HolderCase{"FlockOnly",
                                 [](const std::string& Path) {
                                     const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY);
                                     return Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0;
                                 }}),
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

// ---- The UUCP lock file -------------------------------------------------

std::string LockPathFor(const std::string& Device) {
    return platform::posix::SystemLockDirectory + "/" + platform::posix::LockFileName(Device);
}

std::optional<std::string> FileText(const std::string& Path) {
    std::ifstream In(Path);
    if (!In)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(In), {});
}

std::string PidLine(pid_t Pid) {
    char Text[16];
    std::snprintf(Text, sizeof Text, "%10d\n", static_cast<int>(Pid));
    return Text;
}

// A PID that no process has: a child that has ended and been reaped.
pid_t DeadPid() {
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return Child;
}

class LockFile : public Exclusive {
protected:
    void SetUp() override {
        if (::access(platform::posix::SystemLockDirectory.c_str(), W_OK) != 0)
            GTEST_SKIP() << platform::posix::SystemLockDirectory << " is not writable here";
        ::unlink(LockPath.c_str());
    }
    void TearDown() override {
        Exclusive::TearDown();
        ::unlink(LockPath.c_str());
    }

    const std::string LockPath = LockPathFor(Line.SlavePath());
};

TEST_F(LockFile, HoldsOurPidWhileThePortIsOpenAndGoesWithTheClose) {
    EXPECT_EQ(platform::posix::LockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    ASSERT_TRUE(CloseComPort());
    EXPECT_EQ(FileText(LockPath), std::nullopt);
}

TEST_F(LockFile, NameFollowsLinksToTheDevice) {
    const fs::path Link =
        fs::temp_directory_path() / ("tonvale-link-" + std::to_string(::getpid()));
    fs::remove(Link);
    fs::create_symlink(Line.SlavePath(), Link);
    EXPECT_EQ(platform::posix::LockFileName(Link.string()),
              "LCK.." + fs::path(Line.SlavePath()).filename().string());
    fs::remove(Link);
}

struct ExistingLockCase {
    const char* What;
    std::function<std::string()> Text; // what the lock file holds before the open
    bool Opens;
};

class ExistingLock : public LockFile, public ::testing::WithParamInterface<ExistingLockCase> {};

// A live owner refuses us the port, as it refuses any tool that honours the
// convention; a lock whose process is gone, or that names none, is stale.
TEST_P(ExistingLock, RefusesForALiveOwnerAndReplacesAStaleOne) {
    const std::string Before = GetParam().Text();
    {
        std::ofstream Out(LockPath);
        Out << Before;
    }
    const TComResult Opened = OpenComPort(1);
    EXPECT_EQ(Opened, GetParam().Opens);
    if (GetParam().Opens) {
        EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    } else {
        EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Busy);
        EXPECT_EQ(FileText(LockPath), Before) << "another's lock was touched";
        EXPECT_EQ(ExclusiveFlag(Line.Slave()), 0) << "the device was opened all the same";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ExistingLock,
    ::testing::Values(ExistingLockCase{"LiveOwner", [] { return PidLine(::getppid()); }, false},
                      ExistingLockCase{"DeadOwner", [] { return PidLine(DeadPid()); }, true},
                      ExistingLockCase{"NoPid", [] { return std::string("garbage\n"); }, true},
                      ExistingLockCase{"Empty", [] { return std::string(); }, true}),
    [](const auto& Info) { return std::string(Info.param.What); });

// ---- Another program's claim on the terminal ----------------------------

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

// ---- Closing ------------------------------------------------------------

// An output queue that drains after a number of checks, or never; its pauses
// are counted, not slept, so the bound shows without timing anything.
class FakeQueue final : public platform::posix::OutputQueue {
public:
    FakeQueue(int Queued, int DrainsAfterChecks)
        : FQueued(Queued), FDrainsAfter(DrainsAfterChecks) {}
    int Queued() override { return ++Checks > FDrainsAfter && FDrainsAfter >= 0 ? 0 : FQueued; }
    void Discard() override { ++Discards; }
    void Pause(std::chrono::milliseconds Time) override { Paused += Time; }

    int Checks = 0;
    int Discards = 0;
    std::chrono::milliseconds Paused{0};

private:
    int FQueued;
    int FDrainsAfter; // -1: never
};

struct DrainCase {
    const char* What;
    int Queued;
    int DrainsAfterChecks;
    bool Discards;
};

class CloseDrain : public ::testing::TestWithParam<DrainCase> {};

// A stuck line gets a bounded wait, well under a second, and then loses what
// it holds, so the driver's close has nothing left to wait for.
TEST_P(CloseDrain, WaitsABoundedTimeThenDiscardsWhatIsLeft) {
    FakeQueue Queue(GetParam().Queued, GetParam().DrainsAfterChecks);
    EXPECT_EQ(platform::posix::DrainOrDiscard(Queue), GetParam().Discards);
    EXPECT_EQ(Queue.Discards, GetParam().Discards ? 1 : 0);
    EXPECT_LE(Queue.Paused, platform::posix::CloseDrainTime);
    EXPECT_LT(platform::posix::CloseDrainTime, 1s);
    if (GetParam().Discards) {
        EXPECT_GE(Queue.Paused, platform::posix::CloseDrainTime - platform::posix::CloseDrainCheck);
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, CloseDrain,
                         ::testing::Values(DrainCase{"Empty", 0, -1, false},
                                           DrainCase{"Unknown", -1, -1, false},
                                           DrainCase{"DrainsInTime", 4096, 5, false},
                                           DrainCase{"Stuck", 4096, -1, true}),
                         [](const auto& Info) { return std::string(Info.param.What); });

// A pseudo-terminal reports nothing queued: what was written just before the
// close must still reach the peer, not be discarded.
TEST_F(Exclusive, WhatWasWrittenJustBeforeTheCloseReachesThePeer) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    const ByteString Sent = Pattern(3000);
    ASSERT_TRUE(WriteComPort(Sent));
    ASSERT_TRUE(CloseComPort());
    EXPECT_EQ(Line.Read(Sent.size()).size(), Sent.size());
}

// ---- Line settings ------------------------------------------------------

class Settings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenComPort(1)); }
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

TEST_F(Settings, ConfiguredLineIsRawEightNoneOneWithoutFlowControl) {
    ASSERT_NE(Line.SlaveSettings().c_lflag & ICANON, 0u) << "the pty starts out cooked";
    ASSERT_TRUE(ConfigureComPort(115200));
    const termios T = Line.SlaveSettings();

    EXPECT_EQ(T.c_lflag & (ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(T.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK |
                           INPCK | IGNBRK),
              0u);
    EXPECT_EQ(T.c_oflag & OPOST, 0u);
    EXPECT_EQ(T.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(T.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(T.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(cfgetospeed(&T), B115200);
    EXPECT_EQ(cfgetispeed(&T), B115200);
    EXPECT_EQ(T.c_cc[VSTART], _POSIX_VDISABLE);
    EXPECT_EQ(T.c_cc[VSTOP], _POSIX_VDISABLE);
    EXPECT_EQ(T.c_cc[VMIN], 1);
    EXPECT_EQ(T.c_cc[VTIME], 0);
}

struct FormatCase {
    const char* What;
    std::function<void(platform::LineSettings&)> Change;
    bool Applies;
};

class LineFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

// A pseudo-terminal always carries 8 data bits without parity: a request for
// anything else is taken by tcsetattr and dropped by the driver, and only the
// read-back shows it.
TEST_P(LineFormat, SettingsTheDriverDoesNotHoldFail) {
    const platform::PortHandle Port = SystemBackend().OpenPort("COM1");
    ASSERT_NE(Port, InvalidPortHandle);
    platform::LineSettings Wanted;
    Wanted.BaudRate = 115200;
    GetParam().Change(Wanted);
    EXPECT_EQ(SystemBackend().SetLineSettings(Port, Wanted), GetParam().Applies);
    if (GetParam().Applies) {
        platform::LineSettings Read;
        ASSERT_TRUE(SystemBackend().GetLineSettings(Port, Read));
        EXPECT_EQ(Read.BaudRate, Wanted.BaudRate);
        EXPECT_EQ(Read.ByteSize, Wanted.ByteSize);
        EXPECT_EQ(Read.Parity, Wanted.Parity);
        EXPECT_EQ(Read.StopBits, Wanted.StopBits);
        EXPECT_EQ(Read.XonChar, Wanted.XonChar);
        EXPECT_EQ(Read.XoffChar, Wanted.XoffChar);
    }
    EXPECT_TRUE(SystemBackend().ClosePort(Port));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LineFormat,
    ::testing::Values(
        FormatCase{"EightNoneOne", [](platform::LineSettings&) {}, true},
        FormatCase{"TwoStopBits",
                   [](platform::LineSettings& S) { S.StopBits = platform::TwoStopBits; }, true},
        FormatCase{"XonXoffCharacters",
                   [](platform::LineSettings& S) {
                       S.XonChar = 0x11;
                       S.XoffChar = 0x13;
                   },
                   true},
        FormatCase{"EvenParity", [](platform::LineSettings& S) { S.Parity = platform::EvenParity; },
                   false},
        FormatCase{"SevenBits", [](platform::LineSettings& S) { S.ByteSize = 7; }, false},
        FormatCase{"NineBits", [](platform::LineSettings& S) { S.ByteSize = 9; }, false},
        FormatCase{"MarkParity", [](platform::LineSettings& S) { S.Parity = 3; }, false},
        FormatCase{"OneAndAHalfStopBits", [](platform::LineSettings& S) { S.StopBits = 1; }, false},
        FormatCase{"NonStandardRate", [](platform::LineSettings& S) { S.BaudRate = 100000; },
                   false}),
    [](const auto& Info) { return std::string(Info.param.What); });

// ---- Writes -------------------------------------------------------------

class Writes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenComPort(1));
        ASSERT_TRUE(ConfigureComPort(115200));
    }
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

// A peer that stops reading: the write gives up once the line has taken
// nothing for a second, the next one gives up at once, and as soon as the
// peer reads again, writes go through as before.
TEST_F(Writes, StalledPeerFailsTheWriteAfterASecondThenAtOnceUntilItReadsAgain) {
    const ByteString Flood = Pattern(1 << 20); // far more than the pty holds
    auto Start = Clock::now();
    EXPECT_FALSE(WriteComPort(Flood));
    const auto FirstFailure = Since(Start);
    EXPECT_GE(FirstFailure, 950ms);
    EXPECT_LT(FirstFailure, 5000ms);

    Start = Clock::now();
    EXPECT_FALSE(WriteComPort("more"));
    EXPECT_LT(Since(Start), 300ms) << "a write on a stalled line waited again";

    const ByteString Accepted = DrainPeer(Line);
    EXPECT_GT(Accepted.size(), 0u);
    EXPECT_TRUE(Accepted == Flood.substr(0, Accepted.size())) << "the line reordered bytes";
    EXPECT_TRUE(WriteComPort("again"));
    EXPECT_EQ(Line.Read(5), "again");
}

TEST_F(Writes, VanishedPeerFailsWritesAtOnce) {
    Line.CloseMaster();
    const auto Start = Clock::now();
    EXPECT_FALSE(WriteComPort(Pattern(100000)));
    EXPECT_FALSE(WriteComPort("x"));
    EXPECT_LT(Since(Start), 300ms);
    std::int32_t Count = 7;
    EXPECT_FALSE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
}

void IgnoreSignal(int) {}

// Interrupted waits inside a long write are continued: with a timer signal
// firing every millisecond and a slow reader, the write still completes.
TEST_F(Writes, InterruptedWriteIsContinued) {
    struct sigaction Action {};
    Action.sa_handler = IgnoreSignal; // no SA_RESTART: calls return EINTR
    struct sigaction Old {};
    ASSERT_EQ(::sigaction(SIGALRM, &Action, &Old), 0);
    const ByteString Data = Pattern(300000);
    ByteString Received;
    std::thread Peer([&] {
        sigset_t Alarm;
        sigemptyset(&Alarm);
        sigaddset(&Alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &Alarm, nullptr);
        while (Received.size() < Data.size()) {
            const ByteString Chunk =
                Line.Read(std::min<std::size_t>(8192, Data.size() - Received.size()), 2000ms);
            if (Chunk.empty())
                break;
            Received += Chunk;
            std::this_thread::sleep_for(1ms);
        }
    });
    itimerval Every{{0, 1000}, {0, 1000}};
    ::setitimer(ITIMER_REAL, &Every, nullptr);
    const bool Written = WriteComPort(Data);
    itimerval Off{};
    ::setitimer(ITIMER_REAL, &Off, nullptr);
    Peer.join();
    ::sigaction(SIGALRM, &Old, nullptr);
    EXPECT_TRUE(Written);
    EXPECT_TRUE(Received == Data);
}

} // namespace
} // namespace tonvale
