// The POSIX backend: which device a reopen takes, and which it leaves alone.

#include "device/platform/posix/posix_device_identity.h"
#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/posix/posix_user_name.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/byte_text.h"
#include "support/fake_device_tree.h"
#include "support/port_said.h"
#include "support/pty_pair.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::InvalidPortHandle;
using platform::SystemBackend;
using testing::ComEnvironment;
using testing::ExclusiveFlag;
using testing::FakeDeviceTree;
using testing::Pattern;
using testing::PtyPair;
using testing::TScratchLink;
namespace fs = std::filesystem;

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
        EXPECT_NE(Port, InvalidPortHandle) << testing::Said(SystemBackend().LastError());
        SystemBackend().ClosePort(Port);
        return;
    }
    EXPECT_EQ(Port, InvalidPortHandle);
    EXPECT_EQ(SystemBackend().LastError().Fault, platform::PortFault::Replaced);
    // Without its record, the terminal is one like any other of its owner's.
    const std::string Label = Case.Label == "-"
                                  ? "a terminal of user " + platform::posix::UserName(::geteuid())
                                  : Case.Label;
    const std::string What = " (" + Label + ")";
    EXPECT_EQ(testing::Said(SystemBackend().LastError()),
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

// The virtual board's pseudo-terminals carry no identity but their owner's:
// named by their own node they never come back, since the next terminal gets
// the number; named through a link, the link itself is noted, so that only a
// link made again brings them back.
TEST(DeviceIdentityOf, APseudoTerminalReturnsOnlyThroughALink) {
    PtyPair Line;
    const TScratchLink Link(Line.SlavePath());
    struct TCase {
        std::string Device;
        bool CanReturn;
    };
    for (const TCase& Case : {TCase{Line.SlavePath(), false}, TCase{Link.Path(), true}}) {
        SCOPED_TRACE(Case.Device);
        const auto Identity = platform::posix::IdentifySerialDevice(Case.Device);
        ASSERT_TRUE(Identity.has_value());
        EXPECT_EQ(Identity->Key, "terminal of user " + std::to_string(::geteuid()));
        EXPECT_EQ(Identity->CanReturn, Case.CanReturn);
        EXPECT_EQ(Identity->Route.empty(), !Case.CanReturn);
        EXPECT_FALSE(Identity->Node.empty());
    }
    fs::remove(Link.Path());
    EXPECT_EQ(platform::posix::IdentifySerialDevice(Link.Path()), std::nullopt);
}

// Gives a terminal to another user, readable and writable by all, as a
// stranger would leave one that they want to be opened.
void GiveToNobody(const PtyPair& Line) {
    const passwd* Nobody = ::getpwnam("nobody");
    ASSERT_NE(Nobody, nullptr);
    ASSERT_EQ(::chown(Line.SlavePath().c_str(), Nobody->pw_uid, Nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(Line.SlavePath().c_str(), 0666), 0);
}

// A character device node of the test's own with /dev/null's number, watched
// for opens: nobody else knows its path, so every open seen is ours.
class WatchedNullDevice {
public:
    explicit WatchedNullDevice(const fs::path& Path) : FPath(Path) {
        struct stat Null {};
        if (::stat("/dev/null", &Null) != 0 ||
            ::mknod(Path.c_str(), S_IFCHR | 0666, Null.st_rdev) != 0)
            return;
        FWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FWatch >= 0 && ::inotify_add_watch(FWatch, Path.c_str(), IN_OPEN) < 0) {
            ::close(FWatch);
            FWatch = -1;
        }
    }
    ~WatchedNullDevice() {
        if (FWatch >= 0)
            ::close(FWatch);
        ::unlink(FPath.c_str());
    }
    WatchedNullDevice(const WatchedNullDevice&) = delete;
    WatchedNullDevice& operator=(const WatchedNullDevice&) = delete;

    bool Watching() const { return FWatch >= 0; }
    // The opens seen since the last call.
    int Opens() {
        int Count = 0;
        alignas(inotify_event) char Buffer[4096];
        for (ssize_t N; (N = ::read(FWatch, Buffer, sizeof Buffer)) > 0;)
            for (ssize_t At = 0; At < N;) {
                const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
                Count += (Event->mask & IN_OPEN) != 0 ? 1 : 0;
                At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
            }
        return Count;
    }

private:
    fs::path FPath;
    int FWatch = -1;
};

// COM1 is a link to the board's terminal. The board goes away; what the link
// leads to afterwards decides whether the port comes back. Each case runs in
// a lock directory of its own, which shows whether a lock was even taken.
class ReopenThroughALink : public ::testing::Test {
protected:
    void SetUp() override {
        platform::posix::SelectLockDirectory(Locks.Path());
        Board = std::make_unique<PtyPair>();
        Link = std::make_unique<TScratchLink>(Board->SlavePath());
        Ports.Point(1, Link->Path());
        const TComResult Opened = OpenComPort(1);
        ASSERT_TRUE(Opened) << testing::Said(Opened.Error());
        Identity = *SystemBackend().IdentifyDevice(Link->Path());
        Old = Board->SlavePath();
        ASSERT_TRUE(CloseComPort());
        Board.reset(); // the board is killed: its terminal's number is free
    }
    void TearDown() override {
        SystemBackend().ClosePort(Reopened);
        CloseComPort();
        platform::posix::SelectLockDirectory({});
    }

    // Reopens COM1's device as the link would after the board had gone.
    TComResult Reopen() {
        Reopened = SystemBackend().ReopenDevice(Link->Path(), Identity);
        if (Reopened != InvalidPortHandle)
            return {};
        return {SystemBackend().TakeError()};
    }

    testing::TSharedFolder Locks{0700};
    std::unique_ptr<PtyPair> Board;
    std::unique_ptr<TScratchLink> Link;
    ComEnvironment Ports;
    platform::DeviceIdentity Identity;
    std::string Old;
    platform::PortHandle Reopened = InvalidPortHandle;
};

// The link still points where it pointed, and another terminal got the old
// number: a reuse, not a return. It gets neither a lock nor an open.
TEST_F(ReopenThroughALink, AnUnchangedLinkToAReusedNumberIsNotOpened) {
    const testing::ReusedNumber Stranger(Old);
    if (Stranger.Line() == nullptr)
        GTEST_SKIP() << "another program took " << Old << " first";
    const TComResult Result = Reopen();
    EXPECT_FALSE(Result);
    EXPECT_EQ(Result.Error().Fault, platform::PortFault::Replaced) << testing::Said(Result.Error());
    EXPECT_EQ(ExclusiveFlag(Stranger.Line()->Slave()), 0) << "the terminal was opened";
    EXPECT_TRUE(Locks.Entries().empty()) << "a lock was taken";
}

// The virtual board restarted with the same --link: a link made again (with
// a new inode, or at least a new change time) to a terminal of the user's.
TEST_F(ReopenThroughALink, ALinkMadeAgainToTheUsersTerminalIsOpened) {
    const testing::ReusedNumber Restarted(Old);
    if (Restarted.Line() == nullptr)
        GTEST_SKIP() << "another program took " << Old << " first";
    Link->MakeAgain(Restarted.Line()->SlavePath());
    const TComResult Result = Reopen();
    ASSERT_TRUE(Result) << testing::Said(Result.Error());
    EXPECT_EQ(ExclusiveFlag(Restarted.Line()->Slave()), 1);
}

// Even through a link made again, another user's terminal is never ours.
TEST_F(ReopenThroughALink, ALinkMadeAgainToAnotherUsersTerminalIsNotOpened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a terminal to another user";
    PtyPair Stranger;
    GiveToNobody(Stranger);
    Link->MakeAgain(Stranger.SlavePath());
    const TComResult Result = Reopen();
    EXPECT_FALSE(Result);
    EXPECT_EQ(Result.Error().Fault, platform::PortFault::Replaced);
    EXPECT_NE(testing::Said(Result.Error()).find("a terminal of user nobody"), std::string::npos)
        << testing::Said(Result.Error());
    EXPECT_EQ(ExclusiveFlag(Stranger.Slave()), 0) << "the terminal was opened";
    EXPECT_TRUE(Locks.Entries().empty()) << "a lock was taken";
}

// A character device that is no terminal gets no lock and no open, on any of
// the reopens that a wait for the port makes.
TEST_F(ReopenThroughALink, ALinkMadeAgainToANonTerminalIsNeitherLockedNorOpened) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a device node of the test's own";
    WatchedNullDevice Null(Locks.Path() + "-null");
    ASSERT_TRUE(Null.Watching());
    ::close(::open((Locks.Path() + "-null").c_str(), O_RDONLY | O_CLOEXEC));
    if (Null.Opens() != 1)
        GTEST_SKIP() << "opens of a device node are not seen here";
    Link->MakeAgain(Locks.Path() + "-null");
    for (int Wait = 0; Wait < 4; ++Wait) {
        const TComResult Result = Reopen();
        EXPECT_FALSE(Result);
        EXPECT_EQ(Result.Error().Fault, platform::PortFault::Missing);
        EXPECT_NE(testing::Said(Result.Error()).find("not a terminal"), std::string::npos)
            << testing::Said(Result.Error());
    }
    EXPECT_EQ(Null.Opens(), 0);
    EXPECT_TRUE(Locks.Entries().empty()) << "a lock was taken";
}

// The user's link to the board lives in a sticky folder for all. The board
// goes and its link with it; nobody makes a link of that name to another
// terminal of the user's. The program's own rule refuses it, whatever the
// kernel's fs.protected_symlinks: no lock, no open, and the reason says so.
TEST(ReopenThroughASharedFolder, ALinkThatAnotherUserMadeAgainIsNotOpened) {
    if (::geteuid() != 0 || !testing::NobodyIds())
        GTEST_SKIP() << "needs root and the user nobody, for a link that another user made";
    testing::TSharedFolder Locks(0700);
    testing::TSharedFolder Shared(01777);
    ASSERT_TRUE(Locks.Made() && Shared.Made());
    platform::posix::SelectLockDirectory(Locks.Path());
    const std::string Link = Shared.File("board");
    auto Board = std::make_unique<PtyPair>();
    ASSERT_EQ(::symlink(Board->SlavePath().c_str(), Link.c_str()), 0);
    ComEnvironment Ports;
    Ports.Point(1, Link);
    const TComResult Opened = OpenComPort(1);
    ASSERT_TRUE(Opened) << testing::Said(Opened.Error());
    const platform::DeviceIdentity Identity = *SystemBackend().IdentifyDevice(Link);
    ASSERT_TRUE(CloseComPort());
    ASSERT_EQ(::unlink(Link.c_str()), 0);
    Board.reset();

    PtyPair Other;
    const std::string Target = Other.SlavePath();
    ASSERT_EQ(testing::RunAsNobody([&] { return ::symlink(Target.c_str(), Link.c_str()); }), 0);
    const platform::PortHandle Reopened = SystemBackend().ReopenDevice(Link, Identity);
    const platform::PortError Error = SystemBackend().TakeError();
    SystemBackend().ClosePort(Reopened);
    platform::posix::SelectLockDirectory({});
    EXPECT_EQ(Reopened, InvalidPortHandle);
    EXPECT_EQ(Error.Fault, platform::PortFault::Denied);
    EXPECT_EQ(testing::Said(Error),
              Link + " is a link that another user made in a folder that everyone "
                     "may write; Tonvale does not open a port through it");
    EXPECT_EQ(ExclusiveFlag(Other.Slave()), 0) << "the terminal was opened";
    EXPECT_TRUE(Locks.Entries().empty()) << "a lock was taken";
}

// A link swapped in tight loops between the board's terminal and a
// stranger's, while the port is reopened a fixed number of times: whatever
// the check saw, the descriptor must show it, or it is closed before a byte
// goes out. The stranger gets nothing; the board gets some of the reopens.
TEST_F(ReopenThroughALink, ALinkSwappedDuringTheOpenNeverLeadsToAStranger) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a terminal to another user";
    PtyPair Good;
    PtyPair Stranger;
    GiveToNobody(Stranger);
    Link->MakeAgain(Good.SlavePath());
    Identity = *SystemBackend().IdentifyDevice(Link->Path());
    Link->MakeAgain(Stranger.SlavePath()); // every reopen sees a link made again
    std::atomic<bool> Stop = false;
    std::atomic<int> Swaps = 0;
    // Runs of tight swaps, each ending on the board's terminal for a moment,
    // so that the reopens meet both the race and a link that holds still.
    std::thread Swapper([&] {
        for (int Turn = 0; !Stop; ++Turn) {
            Link->MakeAgain(Turn % 2 == 0 ? Good.SlavePath() : Stranger.SlavePath());
            ++Swaps;
            Swaps.notify_all();
            if (Turn % 16 == 0)
                std::this_thread::sleep_for(200us);
        }
    });
    constexpr int Reopens = 400;
    const ByteString StartUp = Pattern(64);
    int Taken = 0;
    for (int Try = 0, Seen = 0; Try < Reopens; ++Try) {
        // Each reopen after at least one more swap, however the threads run.
        Swaps.wait(Seen);
        Seen = Swaps;
        if (!Reopen())
            continue;
        std::size_t Written = 0;
        SystemBackend().WritePort(Reopened, StartUp.data(), StartUp.size(), Written);
        SystemBackend().ClosePort(std::exchange(Reopened, InvalidPortHandle));
        ++Taken;
        Good.ReadAvailable();
    }
    Stop = true;
    Swapper.join();
    EXPECT_EQ(Stranger.ReadAvailable().size(), 0u) << "the stranger's terminal got bytes";
    EXPECT_GT(Taken, 0) << "no reopen went through: the race was not run";
}

struct RepointCase {
    const char* What;
    bool ToAnotherTerminal; // else the link is made again to the same one
    bool Gone;
};

class RepointedLink : public ::testing::TestWithParam<RepointCase> {
protected:
    void TearDown() override { CloseComPort(); }

    PtyPair First;
    PtyPair Second;
    TScratchLink Link{First.SlavePath()};
    ComEnvironment Ports{{1, Link.Path()}};
};

// While the first terminal still works, the link is pointed at a second one:
// the port that was opened is no longer COM1's, so it counts as gone. A link
// made again to the same terminal changes nothing.
TEST_P(RepointedLink, CountsAsGoneOnlyWhenItLeadsElsewhere) {
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_FALSE(ComPortGone());
    Link.MakeAgain(GetParam().ToAnotherTerminal ? Second.SlavePath() : First.SlavePath());
    EXPECT_EQ(ComPortGone(), GetParam().Gone);
    ASSERT_TRUE(WriteComPort("still")) << "the first terminal stopped working";
    EXPECT_EQ(First.Read(5), "still");
}

INSTANTIATE_TEST_SUITE_P(Links, RepointedLink,
                         ::testing::Values(RepointCase{"ToASecondTerminal", true, true},
                                           RepointCase{"MadeAgainToTheSame", false, false}),
                         [](const auto& Info) { return std::string(Info.param.What); });

} // namespace
} // namespace tonvale
