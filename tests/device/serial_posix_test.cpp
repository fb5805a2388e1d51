// The POSIX serial backend: how COM names find devices, exclusive ownership
// against other processes, the line settings on a real pseudo-terminal, and
// writes that neither stop short nor wait for ever.

#include "device/platform/posix/posix_device_identity.h"
#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_output_drain.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "support/byte_text.h"
#include "support/elapsed.h"
#include "support/fake_device_tree.h"
#include "support/pty_pair.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <set>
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
using testing::FakeDeviceTree;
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
                                           NameCase{"COM0", std::nullopt}, // no port, set or not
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

// ---- Device identity ----------------------------------------------------

// What a reopen after a replug finds on the node, against what was opened: a
// real pseudo-terminal that the fake sysfs tree makes a USB adapter.
struct IdentityCase {
    const char* What;
    testing::UsbRecord Opened;
    std::optional<testing::UsbRecord> Found; // nullopt: no sysfs record any more
    std::string Label;                       // what the refusal names; empty when reopened
};

class SameDevice : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SameDevice, IsReopenedAndNoOtherIs) {
    const IdentityCase& Case = GetParam();
    PtyPair Line;
    FakeDeviceTree Devices;
    Devices.UseAsSystemTree();
    const std::string Name = fs::path(Line.SlavePath()).filename().string();
    Devices.AddUsbTty(Name, Case.Opened);
    const auto Opened = SystemBackend().IdentifyDevice(Line.SlavePath());
    ASSERT_TRUE(Opened.has_value());
    EXPECT_TRUE(Opened->CanReturn);
    if (Case.Found)
        Devices.AddUsbTty(Name, *Case.Found);
    else
        Devices.RemoveTty(Name);

    const platform::PortHandle Port = SystemBackend().ReopenDevice(Line.SlavePath(), *Opened);
    if (Case.Label.empty()) {
        EXPECT_NE(Port, InvalidPortHandle) << SystemBackend().LastError().Text;
        SystemBackend().ClosePort(Port);
        return;
    }
    EXPECT_EQ(Port, InvalidPortHandle);
    EXPECT_EQ(SystemBackend().LastError().Fault, platform::PortFault::Replaced);
    const std::string What = Case.Label == "-" ? "" : " (" + Case.Label + ")";
    EXPECT_EQ(SystemBackend().LastError().Text,
              Line.SlavePath() + " is now another device" + What + ", not using it");
}

const testing::UsbRecord Ftdi{"0403", "6001", "A50285BI"};
const testing::UsbRecord Ch340{"1a86", "7523", ""};

testing::UsbRecord With(testing::UsbRecord Record,
                        const std::function<void(testing::UsbRecord&)>& Change) {
    Change(Record);
    return Record;
}

INSTANTIATE_TEST_SUITE_P(
    Replugs, SameDevice,
    ::testing::Values(
        // A serial number follows the adapter into any port.
        IdentityCase{"SameIdsAndSerialInAnotherPort", Ftdi,
                     With(Ftdi, [](auto& R) { R.Place = "1-3"; }), ""},
        IdentityCase{"OtherProductId", Ftdi, With(Ftdi, [](auto& R) { R.Product = "6015"; }),
                     "0403:6015 A50285BI"},
        IdentityCase{"OtherSerial", Ftdi, With(Ftdi, [](auto& R) { R.Serial = "A50285BJ"; }),
                     "0403:6001 A50285BJ"},
        IdentityCase{"OtherInterfaceOfTheSameAdapter", Ftdi,
                     With(Ftdi, [](auto& R) { R.Interface = "01"; }), "0403:6001 A50285BI"},
        IdentityCase{"AnotherMake", Ftdi, Ch340, "1a86:7523"},
        // Without a serial number, only the port it is plugged into tells.
        IdentityCase{"NoSerialSamePlace", Ch340, Ch340, ""},
        IdentityCase{"NoSerialOtherPlace", Ch340, With(Ch340, [](auto& R) { R.Place = "1-1.3"; }),
                     "1a86:7523"},
        IdentityCase{"NoRecordAnyMore", Ftdi, std::nullopt, "-"}),
    [](const auto& Info) { return std::string(Info.param.What); });

// The virtual board's pseudo-terminals carry no identity: named by their own
// node they never come back, since the next terminal gets the number; named
// through a link, the link is what comes back.
TEST(DeviceIdentityOf, APseudoTerminalReturnsOnlyThroughALink) {
    PtyPair Line;
    const fs::path Link = fs::temp_directory_path() / ("tonvale-id-" + std::to_string(::getpid()));
    fs::remove(Link);
    fs::create_symlink(Line.SlavePath(), Link);
    struct TCase {
        std::string Device;
        bool CanReturn;
    };
    for (const TCase& Case : {TCase{Line.SlavePath(), false}, TCase{Link.string(), true}}) {
        SCOPED_TRACE(Case.Device);
        const auto Identity = platform::posix::IdentifySerialDevice(Case.Device);
        ASSERT_TRUE(Identity.has_value());
        EXPECT_EQ(Identity->Key, "");
        EXPECT_EQ(Identity->CanReturn, Case.CanReturn);
    }
    fs::remove(Link);
    EXPECT_EQ(platform::posix::IdentifySerialDevice(Link.string()), std::nullopt);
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
    EXPECT_EQ(Opened.Error.Fault, platform::PortFault::Missing);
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
    const char* Reason; // what the refusal says
};

// Probes of the same node by tests that run at once would meet each
// other's lock files: each case locks in a directory of its own.
class NotATerminal : public ::testing::TestWithParam<NotATerminalCase> {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "tonvale-lockXXXXXX").string();
        Locks = ::mkdtemp(Template.data());
        platform::posix::SelectLockDirectory(Locks);
    }
    void TearDown() override {
        CloseComPort();
        platform::posix::SelectLockDirectory({});
        EXPECT_TRUE(fs::is_empty(Locks)) << "a lock file was left behind";
        fs::remove_all(Locks);
    }

    PtyPair Line;
    std::string Locks;
};

// A character device on which the terminal calls fail takes every frame and
// delivers none, and the master side of a pseudo-terminal is a terminal
// program's end: neither is listed or opened, like a missing device.
TEST_P(NotATerminal, IsRefusedInTheListAndAtOpenWithTheReason) {
    const std::string Path = GetParam().Path(Line);
    if (::access(Path.c_str(), R_OK | W_OK) != 0)
        GTEST_SKIP() << Path << " cannot be opened here";
    const ComEnvironment Ports{{1, Path}};
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, "");
    EXPECT_EQ(ComListError().Fault, platform::PortFault::Missing) << ComListError().Text;
    const std::size_t Before = OpenDescriptors();
    const TComResult Opened = OpenComPort(1);
    EXPECT_FALSE(Opened);
    EXPECT_EQ(OpenDescriptors(), Before) << "a refused open left a descriptor open";
    const platform::PortError& Error = Opened.Error;
    EXPECT_EQ(Error.Fault, platform::PortFault::Missing);
    EXPECT_EQ(Error.Text.rfind(Path + ": ", 0), 0u) << Error.Text;
    EXPECT_NE(Error.Text.find(GetParam().Reason), std::string::npos) << Error.Text;
    EXPECT_FALSE(WriteComPort("frames"));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, NotATerminal,
    ::testing::Values(
        NotATerminalCase{"DevNull", [](const PtyPair&) { return std::string("/dev/null"); },
                         platform::NotAPortText},
        NotATerminalCase{"DevZero", [](const PtyPair&) { return std::string("/dev/zero"); },
                         platform::NotAPortText},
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

// Sets a file's time (not a link's target's) Age into the past.
void MakeOlder(const std::string& Path, std::chrono::seconds Age) {
    timespec Times[2];
    ::clock_gettime(CLOCK_REALTIME, &Times[0]);
    Times[0].tv_sec -= static_cast<time_t>(Age.count());
    Times[1] = Times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), Times, AT_SYMLINK_NOFOLLOW), 0) << Path;
}

// Just past the time for which a lock without a PID still counts as held.
constexpr auto PastUnwritten = platform::posix::UnwrittenLockHeld + 1s;

struct ExistingLockCase {
    const char* What;
    std::function<std::string()> Text; // what the lock file holds before the open
    bool Old;                          // written longer ago than a PID takes to follow
    bool Opens;
};

class ExistingLock : public LockFile, public ::testing::WithParamInterface<ExistingLockCase> {};

// A live owner refuses us the port, as it refuses any tool that honours the
// convention; a lock whose process is gone is stale. A lock without a PID
// may be one whose writer has not written it yet: held while it is young,
// stale once it is old.
TEST_P(ExistingLock, RefusesForALiveOwnerAndReplacesAStaleOne) {
    const std::string Before = GetParam().Text();
    {
        std::ofstream Out(LockPath, std::ios::binary);
        Out << Before;
    }
    if (GetParam().Old)
        MakeOlder(LockPath, PastUnwritten);
    const TComResult Opened = OpenComPort(1);
    EXPECT_EQ(Opened, GetParam().Opens);
    if (GetParam().Opens) {
        EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    } else {
        EXPECT_EQ(Opened.Error.Fault, platform::PortFault::Busy);
        EXPECT_EQ(FileText(LockPath), Before) << "another's lock was touched";
        EXPECT_EQ(ExclusiveFlag(Line.Slave()), 0) << "the device was opened all the same";
    }
}

const std::string BinaryPid("\x39\x30\x00\x00", 4); // an old binary lock format

INSTANTIATE_TEST_SUITE_P(
    Owners, ExistingLock,
    ::testing::Values(
        ExistingLockCase{"LiveOwner", [] { return PidLine(::getppid()); }, true, false},
        ExistingLockCase{"DeadOwner", [] { return PidLine(DeadPid()); }, false, true},
        ExistingLockCase{"GarbageYoung", [] { return std::string("garbage\n"); }, false, false},
        ExistingLockCase{"GarbageOld", [] { return std::string("garbage\n"); }, true, true},
        ExistingLockCase{"EmptyYoung", [] { return std::string(); }, false, false},
        ExistingLockCase{"EmptyOld", [] { return std::string(); }, true, true},
        ExistingLockCase{"BinaryYoung", [] { return BinaryPid; }, false, false},
        ExistingLockCase{"BinaryOld", [] { return BinaryPid; }, true, true},
        ExistingLockCase{"CutYoung", [] { return std::string("      "); }, false, false},
        ExistingLockCase{"CutOld", [] { return std::string("      "); }, true, true}),
    [](const auto& Info) { return std::string(Info.param.What); });

// A file of the test's user that a planted link leads to, and what it held.
class LinkTarget {
public:
    LinkTarget() {
        std::string Template = (fs::temp_directory_path() / "tonvale-secretXXXXXX").string();
        const int Fd = ::mkstemp(Template.data());
        FPath = Template;
        [[maybe_unused]] auto Written = ::write(Fd, Secret.data(), Secret.size());
        ::fchmod(Fd, 0600);
        ::close(Fd);
    }
    ~LinkTarget() { ::unlink(FPath.c_str()); }
    LinkTarget(const LinkTarget&) = delete;
    LinkTarget& operator=(const LinkTarget&) = delete;

    const std::string& Path() const { return FPath; }
    // Still as it was: the same text, readable by its user alone.
    void ExpectUntouched() const {
        EXPECT_EQ(FileText(FPath), Secret) << "the file behind the link was written";
        EXPECT_EQ(fs::status(FPath).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << "the file behind the link changed its mode";
    }

private:
    const std::string Secret = "the user's own file\n";
    std::string FPath;
};

// Another user of the machine could plant a link at the temporary name that
// a lock file used to be written under (LTMP. and our PID): neither the
// probes of the list nor the open may write through it.
TEST_F(LockFile, ALinkPlantedAtTheOldTemporaryNameIsNotFollowed) {
    const LinkTarget Target;
    const std::string Planted =
        platform::posix::SystemLockDirectory + "/LTMP." + std::to_string(::getpid());
    ::unlink(Planted.c_str());
    ASSERT_EQ(::symlink(Target.Path().c_str(), Planted.c_str()), 0);
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "1");
    EXPECT_EQ(FileText(LockPath), std::nullopt) << "a probe left its lock file";
    const TComResult Opened = OpenComPort(1);
    ASSERT_TRUE(Opened) << Opened.Error.Text;
    EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    ASSERT_TRUE(CloseComPort());
    Target.ExpectUntouched();
    EXPECT_EQ(fs::read_symlink(Planted), Target.Path()) << "the planted link was changed";
    ::unlink(Planted.c_str());
}

// A link in place of the lock file holds no PID: held while young, and once
// old removed as a link, never written through.
TEST_F(LockFile, ALinkAtTheLocksNameIsHeldWhileYoungThenRemovedNotFollowed) {
    const LinkTarget Target;
    ASSERT_EQ(::symlink(Target.Path().c_str(), LockPath.c_str()), 0);
    const TComResult Young = OpenComPort(1);
    EXPECT_FALSE(Young);
    EXPECT_EQ(Young.Error.Fault, platform::PortFault::Busy);
    MakeOlder(LockPath, PastUnwritten);
    const TComResult Old = OpenComPort(1);
    ASSERT_TRUE(Old) << Old.Error.Text;
    EXPECT_FALSE(fs::is_symlink(LockPath));
    EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    Target.ExpectUntouched();
}

// What a function run as the user "nobody" in a child process reports.
std::string RunAsNobody(const std::function<std::string()>& Run) {
    const passwd* Nobody = ::getpwnam("nobody");
    if (Nobody == nullptr)
        return "no user nobody";
    const uid_t Uid = Nobody->pw_uid;
    const gid_t Gid = Nobody->pw_gid;
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0)
        return "pipe2 failed";
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Pipe[0]);
        std::string Report = "could not become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(Gid) == 0 && ::setuid(Uid) == 0)
            Report = Run();
        [[maybe_unused]] auto Sent = ::write(Pipe[1], Report.data(), Report.size());
        ::_exit(0);
    }
    ::close(Pipe[1]);
    std::string Report;
    char Buffer[512];
    for (ssize_t N; (N = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Report.append(Buffer, static_cast<std::size_t>(N));
    ::close(Pipe[0]);
    ::waitpid(Child, nullptr, 0);
    return Report;
}

// A stale lock of another user cannot be removed from the sticky lock
// directory: the port is in use, and the message says what to do.
TEST_F(LockFile, AnotherUsersStaleLockIsReportedWithWhatToDo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to leave a lock file that another user cannot remove";
    const std::string Before = PidLine(DeadPid());
    {
        std::ofstream Out(LockPath);
        Out << Before;
    }
    const std::string Report = RunAsNobody([this] {
        std::string Failures;
        const auto Expect = [&Failures](bool Holds, const std::string& What) {
            if (!Holds)
                Failures += What + "\n";
        };
        const TComResult Opened = OpenComPort(1);
        Expect(!Opened, "the port opened");
        const platform::PortError& Error = Opened.Error;
        Expect(Error.Fault == platform::PortFault::Busy, "not busy: " + Error.Text);
        const std::vector<std::string> Parts{LockPath + " is a stale lock", "of user root",
                                             std::strerror(EPERM), "sudo rm " + LockPath};
        for (const std::string& Part : Parts)
            Expect(Error.Text.find(Part) != std::string::npos,
                   "the message lacks \"" + Part + "\": " + Error.Text);
        std::string List = "stale";
        ListComPorts(List);
        Expect(List.empty(), "listed: " + List);
        Expect(ComListError().Fault == platform::PortFault::Busy,
               "the list does not say in use: " + ComListError().Text);
        return Failures;
    });
    EXPECT_EQ(Report, "");
    EXPECT_EQ(FileText(LockPath), Before);
}

// ---- The lock file in a directory of the test's own ---------------------

class LockDirectory : public ::testing::Test {
protected:
    LockDirectory() {
        std::string Template = (fs::temp_directory_path() / "tonvale-lockXXXXXX").string();
        Dir = ::mkdtemp(Template.data());
    }
    ~LockDirectory() override {
        std::error_code Ignored;
        fs::remove_all(Dir, Ignored);
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& Entry : fs::directory_iterator(Dir))
            Names.push_back(Entry.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    std::string Dir;
};

using Outcome = platform::posix::DeviceLock::Outcome;

// Whoever got a file to the chosen temporary name first (a link to a file
// of ours, say) does not get it written: the next name is tried.
TEST_F(LockDirectory, ATemporaryNameThatIsTakenIsPassedOver) {
    const LinkTarget Target;
    ASSERT_EQ(::symlink(Target.Path().c_str(), (Dir + "/LTMP.planted").c_str()), 0);
    const std::vector<std::string> Names{"LTMP.planted", "LTMP.fresh"};
    std::size_t Given = 0;
    platform::posix::DeviceLock Lock;
    std::string Error;
    EXPECT_EQ(Lock.Take("/dev/ttyTONVALE0", Error, Dir, [&] { return Names.at(Given++); }),
              Outcome::Taken)
        << Error;
    EXPECT_EQ(Given, 2u);
    EXPECT_EQ(FileText(Dir + "/LCK..ttyTONVALE0"), PidLine(::getpid()));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"LCK..ttyTONVALE0", "LTMP.planted"}));
    Lock.Release();
    EXPECT_EQ(Entries(), std::vector<std::string>{"LTMP.planted"});
    Target.ExpectUntouched();
}

// Taken, refused or failed: the temporary file is gone afterwards.
TEST_F(LockDirectory, NoTemporaryFileIsLeftBehind) {
    std::ofstream(Dir + "/LCK..ttyHELD") << PidLine(::getppid());
    fs::create_directory(Dir + "/LTMP.taken");
    const std::vector<std::string> Before = Entries();
    struct TCase {
        const char* Device;
        std::function<std::string()> Names;
        Outcome Expected;
    };
    const TCase Cases[] = {
        {"/dev/ttyFREE", platform::posix::RandomTemporaryName, Outcome::Taken},
        {"/dev/ttyHELD", platform::posix::RandomTemporaryName, Outcome::Busy},
        {"/dev/ttyFREE", [] { return std::string("LTMP.taken"); }, Outcome::Failed},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Device);
        platform::posix::DeviceLock Lock;
        std::string Error;
        EXPECT_EQ(Lock.Take(Case.Device, Error, Dir, Case.Names), Case.Expected) << Error;
        Lock.Release();
        EXPECT_EQ(Entries(), Before);
    }
}

// "LTMP." and 16 lower-case hex digits. No std::regex: GCC 12 warns inside it
// in the sanitizer build.
bool IsTemporaryName(const std::string& Name) {
    const std::string Prefix = "LTMP.";
    return Name.size() == Prefix.size() + 16 && Name.starts_with(Prefix) &&
           std::all_of(Name.begin() + Prefix.size(), Name.end(),
                       [](char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'); });
}

TEST(LockNames, TemporaryNamesCannotBeForeseen) {
    std::set<std::string> Seen;
    for (int I = 0; I < 100; ++I) {
        const std::string Name = platform::posix::RandomTemporaryName();
        EXPECT_TRUE(IsTemporaryName(Name)) << Name;
        Seen.insert(Name);
    }
    EXPECT_EQ(Seen.size(), 100u);
}

// ---- Another program's claim on the terminal ----------------------------

// TIOCEXCL does not stop root: a root instance must read the flag, refuse a
// terminal that another program claimed, and leave that claim alone.
TEST_F(Exclusive, ClaimOfAnotherProgramIsRefusedAndLeftInPlace) {
    ASSERT_EQ(::ioctl(Line.Slave(), TIOCEXCL), 0);
    const TComResult Opened = OpenComPort(1);
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Opened.Error.Fault, platform::PortFault::Busy);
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
