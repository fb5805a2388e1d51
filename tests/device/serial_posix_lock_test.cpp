// The POSIX backend: the UUCP lock file that serial tools share.

#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/pty_pair.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::Exclusive;
using testing::ExclusiveFlag;
using testing::FileText;
using testing::RunAsNobody;

// ---- The UUCP lock file -------------------------------------------------

std::string LockPathFor(const std::string& Device) {
    return platform::posix::SystemLockDirectory + "/" + platform::posix::LockFileName(Device);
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

} // namespace
} // namespace tonvale
