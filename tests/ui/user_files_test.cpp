// The files the program keeps, on real file systems: a save that cannot
// finish (a full disk, a read-only one, a folder the user may not write)
// keeps the old file and says why; a link another user planted is not
// written through; a killed save leaves nothing a later save does not clear;
// and a read never waits on a FIFO or a device.

#include "support/result_check.h"
#include "support/scratch_files.h"
#include "ui/files/user_files.h"
#include "ui/files/user_files_platform.h"
#include "ui/files/user_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace tonvale {
namespace {

using testing::RunAsNobody;
using testing::TScratchMount;
using testing::TSharedFolder;

QString Q(const std::string& Text) {
    return QString::fromStdString(Text);
}

QByteArray ReadAll(const std::string& Path) {
    QFile File(Q(Path));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(unreadable)");
}

bool Write(const std::string& Path, const QByteArray& Bytes, mode_t Mode = 0644) {
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, Mode);
    const bool Written =
        Fd >= 0 && ::write(Fd, Bytes.constData(), std::size_t(Bytes.size())) == Bytes.size();
    return ::close(Fd) == 0 && Written;
}

QStringList Entries(const std::string& Folder) {
    return QDir(Q(Folder)).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The size of a preset, as the program writes one.
const QByteArray Old = "# Tonvale preset\n"
                       "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                       "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                       "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n";
const QByteArray New = QByteArray(Old).replace("6.0", "1.5");

// Fills the file system under Folder until no byte more fits.
void Fill(const std::string& Folder) {
    const int Fd = ::open((Folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(Fd, 0);
    const QByteArray Block(4096, 'f');
    while (::write(Fd, Block.constData(), std::size_t(Block.size())) > 0) {
    }
    const QByteArray Byte(1, 'f');
    while (::write(Fd, Byte.constData(), 1) > 0) {
    }
    ::close(Fd);
}

TEST(SavedFile, AFullDiskKeepsTheOldFileAndSaysSo) {
    TScratchMount Disk("size=8k,mode=0755");
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    const std::string Path = Disk.File("preset.txt");
    ASSERT_TRUE(Write(Path, Old));
    Fill(Disk.Path());

    const TSaveResult Fault = SaveFileAtomically(Q(Path), New);
    ASSERT_FALSE(Fault.Ok()) << "a save on a full disk reported success";
    EXPECT_EQ(Fault.Error(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(ReadAll(Path), Old);
    EXPECT_EQ(Entries(Disk.Path()), (QStringList{"filler", "preset.txt"}));

    // Room again: the same save goes through.
    ASSERT_EQ(::unlink(Disk.File("filler").c_str()), 0);
    EXPECT_TRUE(Worked(SaveFileAtomically(Q(Path), New)));
    EXPECT_EQ(ReadAll(Path), New);
    EXPECT_EQ(Entries(Disk.Path()), QStringList{"preset.txt"});
}

TEST(SavedFile, AReadOnlyDiskKeepsTheOldFileAndSaysSo) {
    TScratchMount Disk("size=64k,mode=0755");
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    const std::string Path = Disk.File("preset.txt");
    ASSERT_TRUE(Write(Path, Old));
    ASSERT_TRUE(Disk.MakeReadOnly());

    const TSaveResult Fault = SaveFileAtomically(Q(Path), New);
    ASSERT_FALSE(Fault.Ok());
    EXPECT_EQ(Fault.Error(), QString::fromLocal8Bit(std::strerror(EROFS)));
    EXPECT_EQ(ReadAll(Path), Old);
    // A new file there fails alike.
    EXPECT_EQ(SaveFileAtomically(Q(Disk.File("new.txt")), New).Error(),
              QString::fromLocal8Bit(std::strerror(EROFS)));
    EXPECT_EQ(Entries(Disk.Path()), QStringList{"preset.txt"});
}

// The file may be written, its folder may not: the temporary file has no
// place, and the reason says that, not only "Permission denied".
TEST(SavedFile, AFolderThatMayNotBeWrittenIsNamedAsTheReason) {
    TSharedFolder Folder(0755);
    ASSERT_TRUE(Folder.Made());
    const std::string Path = Folder.File("preset.txt");
    ASSERT_TRUE(Write(Path, Old, 0666));
    ASSERT_EQ(::chmod(Path.c_str(), 0666), 0);
    std::string Reason;
    const auto Status = RunAsNobody(
        [&] {
            const TSaveResult Fault = SaveFileAtomically(Q(Path), New);
            return Fault.Ok() ? 1 : Fault.Error() == FolderNotWritableReason() ? 0 : 2;
        },
        &Reason);
    if (!Status)
        GTEST_SKIP() << Reason;
    EXPECT_EQ(*Status, 0) << "1: the save succeeded; 2: another reason";
    EXPECT_EQ(ReadAll(Path), Old);
    EXPECT_EQ(Entries(Folder.Path()), QStringList{"preset.txt"});
    EXPECT_EQ(FolderNotWritableReason(), "Tonvale saves through a temporary file in the same "
                                         "folder, and that folder is not writable");
}

// The old file's permissions stay; a new file gets the usual ones.
TEST(SavedFile, KeepsTheOldFilesPermissions) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Path = Folder.File("preset.txt");
    ASSERT_TRUE(Write(Path, Old));
    ASSERT_EQ(::chmod(Path.c_str(), 0604), 0);
    ASSERT_TRUE(Worked(SaveFileAtomically(Q(Path), New)));
    struct stat Info {};
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadAll(Path), New);
}

// What is not a regular file at the name (a FIFO, a folder) is refused and
// stays as it was: a save never puts a file in its place.
TEST(SavedFile, AFifoOrAFolderAtTheNameIsRefusedAndLeftAsItWas) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Fifo = Folder.File("fifo.txt");
    const std::string Sub = Folder.File("folder.txt");
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(Sub.c_str(), 0700), 0);
    struct TCase {
        std::string Path;
        QString Said;
        bool (*IsStill)(mode_t);
    };
    const TCase Cases[] = {
        {Fifo, Q(Fifo) + " is a FIFO", [](mode_t M) { return S_ISFIFO(M); }},
        {Sub, Q(Sub) + " is a folder", [](mode_t M) { return S_ISDIR(M); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Path);
        EXPECT_EQ(SaveFileAtomically(Q(Case.Path), New).Error(), Case.Said);
        struct stat Info {};
        ASSERT_EQ(::lstat(Case.Path.c_str(), &Info), 0);
        EXPECT_TRUE(Case.IsStill(Info.st_mode));
    }
}

// ---- Links at the name saved to ----------------------------------------

struct TLinkCase {
    const char* Name;
    mode_t FolderMode;
    bool NobodysLink; // else the saver's own
    bool Followed;
};

void PrintTo(const TLinkCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LinkAtTheTarget : public ::testing::TestWithParam<TLinkCase> {};

// Root saves to a name at which a link leads to a file elsewhere. The file
// behind the link is replaced only where the kernel's protected-links rule
// lets root follow the link; otherwise the save is refused and changes
// neither the link nor its target.
TEST_P(LinkAtTheTarget, IsFollowedOnlyWhereTheSystemWould) {
    const auto Nobody = testing::NobodyIds();
    if (::geteuid() != 0 || !Nobody)
        GTEST_SKIP() << "needs root and the user nobody, for a link that another user made";
    TSharedFolder Shared(GetParam().FolderMode);
    TSharedFolder Private(0700);
    ASSERT_TRUE(Shared.Made() && Private.Made());
    const std::string Victim = Private.File("root-owned.txt");
    ASSERT_TRUE(Write(Victim, Old));
    const std::string Path = Shared.File("preset.txt");
    ASSERT_EQ(::symlink(Victim.c_str(), Path.c_str()), 0);
    if (GetParam().NobodysLink) {
        ASSERT_EQ(::lchown(Path.c_str(), Nobody->first, Nobody->second), 0);
    }

    const TSaveResult Fault = SaveFileAtomically(Q(Path), New);
    struct stat Link {};
    ASSERT_EQ(::lstat(Path.c_str(), &Link), 0);
    EXPECT_TRUE(S_ISLNK(Link.st_mode)) << "the link itself was replaced";
    if (GetParam().Followed) {
        EXPECT_TRUE(Worked(Fault));
        EXPECT_EQ(ReadAll(Victim), New);
    } else {
        ASSERT_FALSE(Fault.Ok());
        EXPECT_TRUE(Fault.Error().contains("another user")) << Fault.Error().toStdString();
        EXPECT_EQ(ReadAll(Victim), Old);
    }
    EXPECT_EQ(Entries(Shared.Path()), QStringList{"preset.txt"});
    EXPECT_EQ(Entries(Private.Path()), QStringList{"root-owned.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkAtTheTarget,
    ::testing::Values(TLinkCase{"AnotherUsersInAStickyFolderForAll", 01777, true, false},
                      TLinkCase{"OwnInAStickyFolderForAll", 01777, false, true},
                      TLinkCase{"AnotherUsersInAFolderForAllWithoutSticky", 0777, true, true},
                      TLinkCase{"AnotherUsersInAStickyFolderOfOneGroup", 01775, true, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Links in the folders of the path --------------------------------------

// In a sticky folder for all, S, nobody makes S/d/, a link S/d/preset.txt to
// a file of root's and a link S/shared to S/d. A save to S/shared/preset.txt
// and a read of it go through S/shared; a read of S/board.txt through a link
// that nobody planted straight to the file. Each is refused by the program's
// own rule, whatever the kernel's setting: the reason names the link, says
// nothing of the file behind it, and the file stays as it was.
struct TPathLinkCase {
    const char* Name;
    bool Save;           // else read
    const char* Through; // the path in S
    bool NobodysLinks;   // else root made the links itself
};

void PrintTo(const TPathLinkCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LinkOnThePath : public ::testing::TestWithParam<TPathLinkCase> {};

TEST_P(LinkOnThePath, IsFollowedOnlyWhereTheRuleAllows) {
    const auto Nobody = testing::NobodyIds();
    if (::geteuid() != 0 || !Nobody)
        GTEST_SKIP() << "needs root and the user nobody, for links that another user made";
    const TPathLinkCase& Case = GetParam();
    TSharedFolder Shared(01777);
    TSharedFolder Private(0700);
    ASSERT_TRUE(Shared.Made() && Private.Made());
    const std::string Victim = Private.File("secret.txt");
    const QByteArray Secret = "root:$6$hash-that-nobody-may-read:19000:0:99999:7:::\n";
    ASSERT_TRUE(Write(Victim, Secret, 0600));
    const std::string Folder = Shared.File("d");
    ASSERT_EQ(::mkdir(Folder.c_str(), 0755), 0);
    const std::vector<std::pair<std::string, std::string>> Links{
        {Folder + "/preset.txt", Victim},
        {Shared.File("shared"), Folder},
        {Shared.File("board.txt"), Victim}};
    for (const auto& [Link, Target] : Links) {
        ASSERT_EQ(::symlink(Target.c_str(), Link.c_str()), 0);
        if (Case.NobodysLinks) {
            ASSERT_EQ(::lchown(Link.c_str(), Nobody->first, Nobody->second), 0);
        }
    }
    if (Case.NobodysLinks) {
        ASSERT_EQ(::chown(Folder.c_str(), Nobody->first, Nobody->second), 0);
    }
    const QString Path = Q(Shared.File(Case.Through));

    QString Reason;
    if (Case.Save) {
        Reason = SaveFileAtomically(Path, New).Error();
    } else {
        const TFileRead Read = ReadRegularFile(Path, 4096);
        Reason = Read.Reason;
        EXPECT_EQ(Read.Bytes.isEmpty(), Case.NobodysLinks);
    }
    if (Case.NobodysLinks) {
        const std::string Through = Case.Through;
        const QString Link = Q(Shared.File(Through.substr(0, Through.find('/'))));
        EXPECT_EQ(Reason, Link +
                              " is a link that another user made in a folder that everyone may "
                              "write; Tonvale does not " +
                              (Case.Save ? "save" : "read") + " through it");
        EXPECT_EQ(ReadAll(Victim), Secret);
    } else {
        EXPECT_EQ(Reason, QString());
        EXPECT_EQ(ReadAll(Victim), Case.Save ? New : Secret);
    }
    EXPECT_EQ(Entries(Private.Path()), QStringList{"secret.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkOnThePath,
    ::testing::Values(
        TPathLinkCase{"SaveThroughAnotherUsersFolderLink", true, "shared/preset.txt", true},
        TPathLinkCase{"ReadThroughAnotherUsersFolderLink", false, "shared/preset.txt", true},
        TPathLinkCase{"ReadThroughAnotherUsersPlantedLink", false, "board.txt", true},
        TPathLinkCase{"SaveThroughOwnFolderLink", true, "shared/preset.txt", false},
        TPathLinkCase{"ReadThroughOwnPlantedLink", false, "board.txt", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- What a killed save leaves ------------------------------------------

// A save killed at any moment leaves the old file or the new one, whole;
// what it may leave beside them goes with the next save.
TEST(SavedFile, AKilledSaveLeavesNothingTheNextSaveDoesNotClear) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Path = Folder.File("big.txt");
    const QByteArray Large(32 << 20, 'a');
    ASSERT_TRUE(Write(Path, Old));
    for (int Round = 0; Round < 5; ++Round) {
        const pid_t Saver = ::fork();
        ASSERT_GE(Saver, 0);
        if (Saver == 0) {
            for (;;)
                (void)SaveFileAtomically(Q(Path), Large);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * Round));
        ::kill(Saver, SIGKILL);
        ASSERT_EQ(::waitpid(Saver, nullptr, 0), Saver);
        const QByteArray Now = ReadAll(Path);
        EXPECT_TRUE(Now == Old || Now == Large) << "a torn file of " << Now.size() << " bytes";
        for (const QString& Entry : Entries(Folder.Path()))
            EXPECT_TRUE(Entry == "big.txt" ||
                        Entry == QStringLiteral(".big.txt.tonvale-save-%1").arg(Saver))
                << Entry.toStdString();
    }
    ASSERT_TRUE(Worked(SaveFileAtomically(Q(Path), New)));
    EXPECT_EQ(Entries(Folder.Path()), QStringList{"big.txt"});
}

// Only a temporary file of this user's, of a process that has ended, is
// removed: not another user's, not a running process's, not another name's.
TEST(SavedFile, RemovesOnlyItsOwnLeftovers) {
    TSharedFolder Folder(01777);
    ASSERT_TRUE(Folder.Made());
    const pid_t Ended = ::fork();
    if (Ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(Ended, nullptr, 0), Ended);
    const auto Name = [&](pid_t Pid, const char* File = "p.txt") {
        return "." + std::string(File) + ".tonvale-save-" + std::to_string(Pid);
    };
    const QStringList Kept = {
        Q(Name(::getppid())),        // a running process's
        Q(Name(Ended, "other.txt")), // another file's
        Q(Name(Ended) + "x"),        // not a name the program makes
        Q("." + std::string("p.txt") + ".tonvale-save-0" + std::to_string(Ended)),
    };
    for (const QString& Entry : Kept)
        ASSERT_TRUE(Write(Folder.File(Entry.toStdString()), "x"));
    ASSERT_TRUE(Write(Folder.File(Name(Ended)), "x"));
    bool NobodysMade = false;
    if (const auto Nobody = testing::NobodyIds(); Nobody && ::geteuid() == 0) {
        // Another user's under a name of an ended process of ours.
        const std::string Theirs = Folder.File(Name(Ended, "q.txt"));
        NobodysMade = Write(Theirs, "x") && ::chown(Theirs.c_str(), Nobody->first, 0) == 0;
    }

    ASSERT_TRUE(Worked(SaveFileAtomically(Q(Folder.File("p.txt")), New)));
    if (NobodysMade) {
        ASSERT_TRUE(Worked(SaveFileAtomically(Q(Folder.File("q.txt")), New)));
    }
    QStringList Expected = Kept;
    Expected << "p.txt";
    if (NobodysMade)
        Expected << Q(Name(Ended, "q.txt")) << "q.txt";
    Expected.sort();
    EXPECT_EQ(Entries(Folder.Path()), Expected);
}

// ---- Reads that must not wait --------------------------------------------

TEST(ReadFile, AFifoOrADeviceIsRefusedAtOnce) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Fifo = Folder.File("preset.txt");
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadRegularFile(Q(Fifo), 1024).Fault, EReadFault::NotRegular);
    EXPECT_EQ(ReadRegularFile(QStringLiteral("/dev/zero"), 1024).Fault, EReadFault::NotRegular);
    EXPECT_EQ(ReadRegularFile(Q(Folder.Path()), 1024).Fault, EReadFault::Folder);
    EXPECT_EQ(AbsentOrRegular(Q(Fifo)).Error(), QStringLiteral("is a FIFO"));
    EXPECT_TRUE(AbsentOrRegular(Q(Folder.File("none"))).Ok());
}

// /proc/kmsg is a regular file of size 0 whose read waits for the next
// kernel message; root may open it.
TEST(ReadFile, AFileWhoseReadWouldWaitIsRefusedAtOnce) {
    if (::geteuid() != 0 || ::access("/proc/kmsg", R_OK) != 0)
        GTEST_SKIP() << "needs root and a readable /proc/kmsg";
    const auto Start = std::chrono::steady_clock::now();
    const TFileRead Read = ReadRegularFile(QStringLiteral("/proc/kmsg"), 64 * 1024);
    const auto Took = std::chrono::steady_clock::now() - Start;
    // Whatever it holds, the read does not wait for more.
    EXPECT_LT(Took, std::chrono::seconds(2));
    if (Read.Fault == EReadFault::System) {
        EXPECT_EQ(Read.Reason, QString::fromLocal8Bit(std::strerror(EAGAIN)));
    }
}

// A child process that swaps the name Path between the regular file File
// and the FIFO Fifo in a tight loop, until it is destroyed.
class TFifoSwapper {
public:
    TFifoSwapper(const std::string& Path, const std::string& File, const std::string& Fifo)
        : FChild(::fork()) {
        if (FChild != 0)
            return;
        for (;;) {
            ::rename(File.c_str(), Path.c_str());
            ::usleep(20);
            ::rename(Path.c_str(), File.c_str());
            ::rename(Fifo.c_str(), Path.c_str());
            ::usleep(20);
            ::rename(Path.c_str(), Fifo.c_str());
        }
    }
    ~TFifoSwapper() {
        if (FChild > 0) {
            ::kill(FChild, SIGKILL);
            ::waitpid(FChild, nullptr, 0);
        }
    }
    TFifoSwapper(const TFifoSwapper&) = delete;
    TFifoSwapper& operator=(const TFifoSwapper&) = delete;

    bool Running() const { return FChild > 0; }

private:
    pid_t FChild;
};

// A name that another process swaps between a file and a FIFO: every read
// ends, with the file or with a refusal.
TEST(ReadFile, ANameSwappedBetweenAFileAndAFifoNeverHangs) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Path = Folder.File("preset.txt");
    const std::string File = Folder.File("file");
    const std::string Fifo = Folder.File("fifo");
    ASSERT_TRUE(Write(File, Old));
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    const TFifoSwapper Swapper(Path, File, Fifo);
    ASSERT_TRUE(Swapper.Running());
    // Until both kinds have been met often, within a bound.
    int Files = 0;
    int Fifos = 0;
    for (int Read = 0; Read < 100000 && (Files < 100 || Fifos < 100); ++Read) {
        const TFileRead Result = ReadRegularFile(Q(Path), 1024);
        if (Result.Fault == EReadFault::None) {
            EXPECT_EQ(Result.Bytes, Old);
            ++Files;
        } else if (Result.Fault == EReadFault::NotRegular) {
            ++Fifos;
        } else {
            EXPECT_EQ(Result.Fault, EReadFault::System); // gone between two renames
        }
    }
    std::cout << Files << " reads found the file, " << Fifos << " the FIFO\n";
}

// The settings' file swapped in a tight loop between a regular file and a
// FIFO: every open of the settings takes the file's bytes, or none, at once;
// none waits on the FIFO for a writer that never comes.
TEST(UserSettings, ANameSwappedBetweenAFileAndAFifoNeverHangs) {
    const auto Settings = UserSettingsFile();
    ASSERT_TRUE(Settings.has_value());
    const std::string Path = Settings->toStdString();
    const std::string Folder = QFileInfo(*Settings).absolutePath().toStdString();
    ASSERT_TRUE(QDir().mkpath(Q(Folder)));
    const std::string File = Folder + "/file";
    const std::string Fifo = Folder + "/fifo";
    ASSERT_TRUE(Write(File, "[General]\nLastPort=COM3\n"));
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    int Read = 0;
    {
        const TFifoSwapper Swapper(Path, File, Fifo);
        ASSERT_TRUE(Swapper.Running());
        for (int Open = 0; Open < 3000; ++Open)
            if (const auto Opened = OpenUserSettings())
                Read += Opened->value(QStringLiteral("LastPort")).toString() == "COM3" ? 1 : 0;
    }
    ::unlink(Path.c_str());
    ::unlink(File.c_str());
    ::unlink(Fifo.c_str());
    EXPECT_GT(Read, 0) << "the file was never read";
}

TEST(ReadFile, ReadsAWholeFileUpToTheLimit) {
    TSharedFolder Folder(0700);
    ASSERT_TRUE(Folder.Made());
    const std::string Path = Folder.File("p.txt");
    ASSERT_TRUE(Write(Path, QByteArray(1024, 'x')));
    EXPECT_EQ(ReadRegularFile(Q(Path), 1024).Bytes, QByteArray(1024, 'x'));
    EXPECT_EQ(ReadRegularFile(Q(Path), 1023).Fault, EReadFault::TooLarge);
}

} // namespace
} // namespace tonvale
