// The POSIX backend: the UUCP lock file that serial tools share.

#include "device/platform/posix/posix_lock_file.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/port_said.h"
#include "support/pty_pair.h"

#include <QString>
#include <QtGlobal>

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
#include <sched.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::BecomeNobody;
using testing::ChildChecks;
using testing::Exclusive;
using testing::ExclusiveFlag;
using testing::FileText;
using testing::ReportAsNobody;
using testing::RunInChild;

// ---- The UUCP lock file -------------------------------------------------

// Where the lock of Device is made, and where another tool may make it.
std::string LockPathFor(const std::string& Device, std::size_t Name = 0) {
    return platform::posix::SystemLockDirectory + "/" +
           platform::posix::LockFileNames(Device).at(Name);
}

// The lock's name by the last part of the device's path, as Tonvale used to
// make it and as tools that do not follow minicom's naming make it.
constexpr std::size_t ShortName = 1;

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
        ::unlink(ShortLockPath.c_str());
    }
    void TearDown() override {
        Exclusive::TearDown();
        ::unlink(LockPath.c_str());
        ::unlink(ShortLockPath.c_str());
    }

    const std::string LockPath = LockPathFor(Line.SlavePath());
    const std::string ShortLockPath = LockPathFor(Line.SlavePath(), ShortName);
};

TEST_F(LockFile, HoldsOurPidWhileThePortIsOpenAndGoesWithTheClose) {
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    EXPECT_EQ(FileText(ShortLockPath), std::nullopt) << "a second lock was made";
    ASSERT_TRUE(CloseComPort());
    EXPECT_EQ(FileText(LockPath), std::nullopt);
}

// minicom's name for a device below /dev (the path under /dev, "/" as "_")
// comes first; a name by the path's last part is read as well. Links are
// followed to the device.
TEST_F(LockFile, NamesFollowLinksAndTheWholePathUnderDev) {
    const fs::path Link =
        fs::temp_directory_path() / ("tonvale-link-" + std::to_string(::getpid()));
    fs::remove(Link);
    fs::create_symlink(Line.SlavePath(), Link);
    const std::string Number = fs::path(Line.SlavePath()).filename().string();
    struct TCase {
        std::string Device;
        std::vector<std::string> Names;
    };
    const TCase Cases[] = {
        {"/dev/ttyUSB0", {"LCK..ttyUSB0"}},
        {Line.SlavePath(), {"LCK..pts_" + Number, "LCK.." + Number}},
        {Link.string(), {"LCK..pts_" + Number, "LCK.." + Number}},
        {"/dev/serial/../ttyS0", {"LCK..ttyS0"}},
        {testing::NoDevicePath, {"LCK..ttyTONVALE"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Device);
        EXPECT_EQ(platform::posix::LockFileNames(Case.Device), Case.Names);
    }
    fs::remove(Link);
}

// Sets a file's time (not a link's target's) Age into the past; a negative
// Age dates it in the future.
void MakeOlder(const std::string& Path, std::chrono::seconds Age) {
    timespec Times[2];
    ::clock_gettime(CLOCK_REALTIME, &Times[0]);
    Times[0].tv_sec -= static_cast<time_t>(Age.count());
    Times[1] = Times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), Times, AT_SYMLINK_NOFOLLOW), 0) << Path;
}

// Just past the time for which a lock without a PID still counts as held.
constexpr auto PastUnwritten = platform::posix::UnwrittenLockHeld + 1s;

// When a lock file was written: just now, longer ago than a PID takes to
// follow, or an hour from now (a clock set wrong, or a file made to look so).
enum class Written { Now, Before, InTheFuture };

struct ExistingLockCase {
    const char* What;
    std::function<std::string()> Text; // what the lock file holds before the open
    Written When;
    bool Opens;
    std::size_t Name = 0; // which of the device's lock names it is under
};

class ExistingLock : public LockFile, public ::testing::WithParamInterface<ExistingLockCase> {};

// A live owner refuses us the port, as it refuses any tool that honours the
// convention; a lock whose process is gone is stale. A lock without a PID
// may be one whose writer has not written it yet: held while it is young,
// stale once it is old.
TEST_P(ExistingLock, RefusesForALiveOwnerAndReplacesAStaleOne) {
    const ExistingLockCase& Case = GetParam();
    const std::string Before = Case.Text();
    const std::string Path = LockPathFor(Line.SlavePath(), Case.Name);
    {
        std::ofstream Out(Path, std::ios::binary);
        Out << Before;
    }
    if (Case.When == Written::Before)
        MakeOlder(Path, PastUnwritten);
    if (Case.When == Written::InTheFuture)
        MakeOlder(Path, -1h);
    const TComResult Opened = OpenComPort(1);
    EXPECT_EQ(Opened.Ok(), Case.Opens) << testing::Said(Opened.Error());
    if (Case.Opens) {
        EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    } else {
        EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Busy);
        EXPECT_EQ(FileText(Path), Before) << "another's lock was touched";
        EXPECT_EQ(FileText(LockPath), Case.Name == 0 ? std::optional(Before) : std::nullopt)
            << "a lock was made all the same";
        EXPECT_EQ(ExclusiveFlag(Line.Slave()), 0) << "the device was opened all the same";
    }
}

// A PID as four bytes in the machine's order, as the old binary layout has it.
std::string BinaryPid(std::int32_t Pid) {
    return std::string(reinterpret_cast<const char*>(&Pid), sizeof Pid);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ExistingLock,
    ::testing::Values(
        ExistingLockCase{"LiveOwner", [] { return PidLine(::getppid()); }, Written::Before, false},
        ExistingLockCase{"LiveOwnerUnderTheShortName", [] { return PidLine(::getppid()); },
                         Written::Before, false, ShortName},
        ExistingLockCase{"LiveOwnerWithTextAfterThePid",
                         [] { return PidLine(::getppid()).substr(0, 10) + " minicom root\n"; },
                         Written::Before, false},
        ExistingLockCase{"LiveOwnerUnpaddedWithoutNewline",
                         [] { return std::to_string(::getppid()); }, Written::Before, false},
        ExistingLockCase{"LiveOwnerAsBinary", [] { return BinaryPid(::getppid()); },
                         Written::Before, false},
        ExistingLockCase{"DeadOwner", [] { return PidLine(DeadPid()); }, Written::Now, true},
        ExistingLockCase{"DeadOwnerUnderTheShortName", [] { return PidLine(DeadPid()); },
                         Written::Now, true, ShortName},
        ExistingLockCase{"DeadOwnerAsBinary", [] { return BinaryPid(DeadPid()); }, Written::Now,
                         true},
        ExistingLockCase{"PidZero", [] { return PidLine(0); }, Written::Now, true},
        ExistingLockCase{"PidNegative", [] { return PidLine(-1); }, Written::Now, true},
        ExistingLockCase{"PidZeroAsBinary", [] { return BinaryPid(0); }, Written::Now, true},
        ExistingLockCase{"PidBeyondAnyProcess", [] { return std::string("99999999999\n"); },
                         Written::Now, true},
        ExistingLockCase{"GarbageYoung", [] { return std::string("garbage\n"); }, Written::Now,
                         false},
        ExistingLockCase{"GarbageOld", [] { return std::string("garbage\n"); }, Written::Before,
                         true},
        ExistingLockCase{"GarbageInTheFuture", [] { return std::string("garbage\n"); },
                         Written::InTheFuture, true},
        ExistingLockCase{"EmptyYoung", [] { return std::string(); }, Written::Now, false},
        ExistingLockCase{"EmptyOld", [] { return std::string(); }, Written::Before, true},
        ExistingLockCase{"EmptyInTheFuture", [] { return std::string(); }, Written::InTheFuture,
                         true},
        ExistingLockCase{"CutYoung", [] { return std::string("      "); }, Written::Now, false},
        ExistingLockCase{"CutOld", [] { return std::string("      "); }, Written::Before, true}),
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
    ASSERT_TRUE(Opened) << testing::Said(Opened.Error());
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
    EXPECT_EQ(Young.Error().Fault, platform::PortFault::Busy);
    MakeOlder(LockPath, PastUnwritten);
    const TComResult Old = OpenComPort(1);
    ASSERT_TRUE(Old) << testing::Said(Old.Error());
    EXPECT_FALSE(fs::is_symlink(LockPath));
    EXPECT_EQ(FileText(LockPath), PidLine(::getpid()));
    Target.ExpectUntouched();
}

struct OtherUsersLockCase {
    const char* What;
    std::function<std::string()> Text; // what root's lock file holds
    // What the refusal says, with {} for the lock's path; and what it never says.
    std::vector<std::string> Says;
    std::vector<std::string> NeverSays;
    bool Aged = false; // written longer ago than a lock may hold no process ID
};

class OtherUsersLock : public LockFile, public ::testing::WithParamInterface<OtherUsersLockCase> {};

// Another user's lock, seen by a user who may not remove it from the sticky
// lock directory: the port is in use either way. A live one names its
// process and is nothing to remove; a stale one says how to remove it.
TEST_P(OtherUsersLock, KeepsThePortInUseAndSaysWhatItIs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to leave a lock file that another user cannot remove";
    const std::string Before = GetParam().Text();
    {
        std::ofstream Out(LockPath);
        Out << Before;
    }
    if (GetParam().Aged)
        MakeOlder(LockPath, PastUnwritten);
    const auto WithPath = [this](std::string Text) {
        if (const auto At = Text.find("{}"); At != std::string::npos)
            Text.replace(At, 2, LockPath);
        return Text;
    };
    const std::string Report = ReportAsNobody([&] {
        ChildChecks Checks;
        const auto Expect = [&Checks](bool Holds, const std::string& What) {
            Checks.Expect(Holds, What);
        };
        const TComResult Opened = OpenComPort(1);
        Expect(!Opened, "the port opened");
        const platform::PortError& Error = Opened.Error();
        Expect(Error.Fault == platform::PortFault::Busy, "not busy: " + testing::Said(Error));
        for (const std::string& Part : GetParam().Says)
            Expect(testing::Said(Error).find(WithPath(Part)) != std::string::npos,
                   "the message lacks \"" + WithPath(Part) + "\": " + testing::Said(Error));
        for (const std::string& Part : GetParam().NeverSays)
            Expect(testing::Said(Error).find(Part) == std::string::npos,
                   "the message says \"" + Part + "\": " + testing::Said(Error));
        std::string List = "stale";
        ListComPorts(List);
        Expect(List.empty(), "listed: " + List);
        Expect(ComListError().Fault == platform::PortFault::Busy,
               "the list does not say in use: " + testing::Said(ComListError()));
        return Checks.Failures();
    });
    EXPECT_EQ(Report, "");
    EXPECT_EQ(FileText(LockPath), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, OtherUsersLock,
    ::testing::Values(
        OtherUsersLockCase{
            "Stale",
            [] { return PidLine(DeadPid()); },
            {"{} is a stale lock", "of user root", std::strerror(EPERM), "sudo rm {}"},
            {}},
        OtherUsersLockCase{"StaleWithoutItsProcess",
                           [] { return std::string(); },
                           {"{} is a stale lock (it has held no process ID for " +
                                std::to_string(platform::posix::UnwrittenLockHeld.count()) +
                                " seconds) of user root",
                            "sudo rm {}"},
                           {"being locked"},
                           true},
        // The test itself holds it: a process that nobody may not signal.
        OtherUsersLockCase{"Live",
                           [] { return PidLine(::getpid()); },
                           {"is locked by process " + std::to_string(::getpid()) + " ({})"},
                           {"sudo", "stale"}}),
    [](const auto& Info) { return std::string(Info.param.What); });

// A folder where the lock belongs is no lock that anyone left: it is never
// taken for stale, and rm would not remove it.
TEST_F(LockFile, AFolderAtTheLocksNameKeepsThePortAndSaysRmdir) {
    ASSERT_EQ(::mkdir(LockPath.c_str(), 0755), 0);
    MakeOlder(LockPath, PastUnwritten);
    const TComResult Opened = OpenComPort(1);
    ::rmdir(LockPath.c_str());
    EXPECT_FALSE(Opened);
    EXPECT_EQ(Opened.Error().Fault, platform::PortFault::Busy);
    EXPECT_NE(testing::Said(Opened.Error()).find("is a folder, not a lock file"), std::string::npos)
        << testing::Said(Opened.Error());
    EXPECT_NE(testing::Said(Opened.Error()).find("rmdir " + LockPath), std::string::npos)
        << testing::Said(Opened.Error());
    EXPECT_EQ(testing::Said(Opened.Error()).find("rm " + LockPath), std::string::npos)
        << testing::Said(Opened.Error());
}

// ---- A lock directory that cannot be written ----------------------------

// For RunInChild: the child gets a mount namespace of its own, in which Dir
// is read-only; nothing outside the child sees it.
std::string MountReadOnly(const std::string& Dir) {
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(Dir.c_str(), Dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, Dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string("mount: ") + std::strerror(errno);
    return {};
}

// The lines of the category tonvale.serial that the process logs.
std::vector<std::string> SerialLog;

void KeepSerialLog(QtMsgType, const QMessageLogContext& Context, const QString& Message) {
    if (Context.category != nullptr && std::string(Context.category) == "tonvale.serial")
        SerialLog.push_back(Message.toStdString());
}

struct UnwritableCase {
    const char* What;
    bool ReadOnly; // else a root folder of mode 0755, seen by the user nobody
    bool LiveLock; // another program's lock is in it
};

class UnwritableLockDirectory : public Exclusive,
                                public ::testing::WithParamInterface<UnwritableCase> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, for a mount namespace or a folder nobody may not write";
        ASSERT_EQ(::chmod(Line.SlavePath().c_str(), 0666), 0); // for nobody's open
        if (GetParam().LiveLock)
            std::ofstream(LockPath) << PidLine(Holder);
    }

    testing::TSharedFolder Locks{0755}; // readable by nobody
    const pid_t Holder = ::getppid();   // a live process, whoever looks
    const std::string LockPath =
        Locks.Path() + "/" + platform::posix::LockFileNames(Line.SlavePath()).front();
};

// A lock directory that cannot be written still holds what others locked:
// a live lock there refuses the port. Without one, the port is held by the
// exclusive open alone, and the log says so once.
TEST_P(UnwritableLockDirectory, HonoursTheLocksInItAndSaysOnceThatItMakesNone) {
    const std::vector<std::string> Before = Locks.Entries();
    const auto Become = [this]() -> std::string {
        return GetParam().ReadOnly ? MountReadOnly(Locks.Path()) : BecomeNobody();
    };
    const std::string Report = RunInChild(Become, [this] {
        ChildChecks Checks;
        platform::posix::SelectLockDirectory(Locks.Path());
        qInstallMessageHandler(KeepSerialLog);
        for (int Open = 0; Open < 2; ++Open) {
            const TComResult Opened = OpenComPort(1);
            if (GetParam().LiveLock) {
                Checks.Expect(!Opened, "the port opened beside a live lock");
                Checks.Expect(Opened.Error().Fault == platform::PortFault::Busy &&
                                  testing::Said(Opened.Error())
                                          .find("is locked by process " + std::to_string(Holder)) !=
                                      std::string::npos,
                              "not refused for the live lock: " + testing::Said(Opened.Error()));
                continue;
            }
            Checks.Expect(Opened.Ok(), "the port did not open: " + testing::Said(Opened.Error()));
            Checks.Expect(ExclusiveFlag(Line.Slave()) == 1, "the open is not exclusive");
            CloseComPort();
        }
        const auto Said = std::count_if(SerialLog.begin(), SerialLog.end(), [](const auto& Line) {
            return Line.find("cannot be written") != std::string::npos &&
                   Line.find("held by their exclusive open alone") != std::string::npos;
        });
        Checks.Expect(Said == (GetParam().LiveLock ? 0 : 1),
                      "the log said " + std::to_string(Said) + " times that no lock is made");
        return Checks.Failures();
    });
    EXPECT_EQ(Report, "");
    EXPECT_EQ(Locks.Entries(), Before);
}

INSTANTIATE_TEST_SUITE_P(Directories, UnwritableLockDirectory,
                         ::testing::Values(UnwritableCase{"ReadOnlyWithALiveLock", true, true},
                                           UnwritableCase{"ReadOnlyEmpty", true, false},
                                           UnwritableCase{"NotNobodysWithALiveLock", false, true},
                                           UnwritableCase{"NotNobodysEmpty", false, false}),
                         [](const auto& Info) { return std::string(Info.param.What); });

// ---- The lock file in a directory of the test's own ---------------------

class LockDirectory : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const { return Scratch.Entries(); }

    testing::TSharedFolder Scratch{0700};
    const std::string Dir = Scratch.Path();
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
    platform::PortError Error;
    EXPECT_EQ(Lock.Take("/dev/ttyTONVALE0", Error, Dir, [&] { return Names.at(Given++); }),
              Outcome::Taken)
        << testing::Said(Error);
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
        platform::PortError Error;
        EXPECT_EQ(Lock.Take(Case.Device, Error, Dir, Case.Names), Case.Expected)
            << testing::Said(Error);
        Lock.Release();
        EXPECT_EQ(Entries(), Before);
    }
}

// Another program's lock where ours was (ours removed as stale by a tool
// that then took the port): the release leaves it.
TEST_F(LockDirectory, AReleaseLeavesALockThatIsNoLongerOurs) {
    platform::posix::DeviceLock Lock;
    platform::PortError Error;
    ASSERT_EQ(Lock.Take("/dev/ttyTONVALE0", Error, Dir, platform::posix::RandomTemporaryName),
              Outcome::Taken)
        << testing::Said(Error);
    const std::string Path = Dir + "/LCK..ttyTONVALE0";
    ASSERT_EQ(::unlink(Path.c_str()), 0);
    std::ofstream(Path) << PidLine(::getppid());
    Lock.Release();
    EXPECT_EQ(FileText(Path), PidLine(::getppid()));
}

// A tool that locks the device under its other name while ours is being
// made: the port is refused, and our lock is gone again.
TEST_F(LockDirectory, ALockUnderTheOtherNameMadeMeanwhileRefusesThePort) {
    platform::posix::DeviceLock Lock;
    platform::PortError Error;
    const auto Meanwhile = [&] {
        std::ofstream(Dir + "/LCK..TONVALE9") << PidLine(::getppid());
        return platform::posix::RandomTemporaryName();
    };
    EXPECT_EQ(Lock.Take("/dev/pts/TONVALE9", Error, Dir, Meanwhile), Outcome::Busy);
    EXPECT_NE(Error.Other.find("LCK..TONVALE9"), std::string::npos) << testing::Said(Error);
    EXPECT_EQ(Entries(), std::vector<std::string>{"LCK..TONVALE9"});
}

// Every tool must read the lock, whatever umask the program runs under.
TEST_F(LockDirectory, TheLockIsReadableByEveryoneWhateverTheUmask) {
    const mode_t Before = ::umask(077);
    platform::posix::DeviceLock Lock;
    platform::PortError Error;
    const Outcome Taken =
        Lock.Take("/dev/ttyTONVALE0", Error, Dir, platform::posix::RandomTemporaryName);
    ::umask(Before);
    ASSERT_EQ(Taken, Outcome::Taken) << testing::Said(Error);
    struct stat Info {};
    ASSERT_EQ(::stat((Dir + "/LCK..ttyTONVALE0").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0644u);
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
