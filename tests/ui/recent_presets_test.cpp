// Recent presets and the last gains: the list's order and bound, a file
// that has gone, the settings round trip, the file dialog's folder and name;
// the last gains written after a change and at exit, atomically, and
// restored exactly.

#include "main_window_fixture.h"
#include "support/scratch_files.h"
#include "ui/files/user_settings.h"
#include "ui/presets/last_gains.h"
#include "ui/presets/preset_actions.h"
#include "ui/presets/preset_file.h"
#include "ui/presets/preset_folder.h"
#include "ui/presets/recent_presets.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/tuning_model.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace tonvale {
namespace {

using testing::ThreeBands;
using testing::operator+;

QString Abs(const QString& Name) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(Name));
}

TEST(RecentPresetList, NewestFirstOnceAndEightAtMost) {
    struct TCase {
        QStringList Before;
        QString Added;
        QStringList After;
    };
    const QString A = Abs("a.txt"), B = Abs("b.txt"), C = Abs("c.txt");
    QStringList Nine;
    for (int I = 1; I <= 8; ++I)
        Nine << Abs(QStringLiteral("%1.txt").arg(I));
    const TCase Cases[] = {
        {{}, "a.txt", {A}},
        {{A, B}, C, {C, A, B}},
        {{A, B, C}, C, {C, A, B}},
        {{A, B, C}, "./sub/../b.txt", {B, A, C}}, // the same file, written otherwise
        {Nine, A, QStringList{A} + Nine.mid(0, 7)},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(WithNewest(Case.Before, Case.Added), Case.After) << Case.Added.toStdString();
}

class RecentPresetsTest : public testing::MainWindowTest {
protected:
    void SetUp() override {
        ForgetRecentPresets(RecentPresets());
        MainWindowTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
    }
    QString Preset(const QString& Name, int Tenths1) {
        const QString Path = Folder.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(FormatPreset({Tenths1, 0, 0}));
        return Path;
    }
    QStringList MenuTexts() const {
        Window->Recent->Refresh();
        QStringList Texts;
        for (const QAction* Entry : Window->Recent->Entries())
            Texts << Entry->text();
        return Texts;
    }
    QTemporaryDir Folder;
};

TEST_F(RecentPresetsTest, LoadedAndSavedFilesAreListedNewestFirstWithTheirKeys) {
    const QString Living = Preset("living-room.txt", 10);
    const QString Kitchen = Preset("kitchen.txt", 20);
    ASSERT_TRUE(Window->Presets->LoadPreset(Living));
    ASSERT_TRUE(Window->Presets->LoadPreset(Kitchen));
    ASSERT_TRUE(Window->Presets->SavePreset(Folder.filePath("mine.txt")));
    ASSERT_TRUE(Window->Presets->LoadPreset(Living));
    EXPECT_EQ(MenuTexts(),
              (QStringList{"living-room.txt\tCtrl+1", "mine.txt\tCtrl+2", "kitchen.txt\tCtrl+3"}));

    // Kept in the settings: a window of the next run lists the same.
    EXPECT_EQ(RecentPresets(), (QStringList{Living, Folder.filePath("mine.txt"), Kitchen}));

    TakeWrites();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    testing::PressKey(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(TakeWrites(), ThreeBands(2.0f, 0, 0));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Load preset kitchen.txt");
    EXPECT_EQ(MenuTexts().value(0), "kitchen.txt\tCtrl+1");
    // The key one past the list opens nothing.
    testing::PressKey(Qt::Key_4, Qt::ControlModifier);
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Load preset kitchen.txt");
}

// What the loader cannot load is missing: a file that has gone, and a
// folder or a FIFO at its name. Greyed until removed.
TEST_F(RecentPresetsTest, AFileThatCannotBeLoadedIsGreyedUntilRemoved) {
    const QString Kept = Preset("kept.txt", 20);
    struct TCase {
        const char* Name;
        std::function<bool(const QString&)> TakeItsPlace;
    };
    const TCase Cases[] = {
        {"gone.txt", [](const QString&) { return true; }},
        {"folder.txt", [](const QString& Path) { return QDir().mkdir(Path); }},
        {"fifo.txt",
         [](const QString& Path) {
             return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
         }},
    };
    QStringList Missing;
    for (const TCase& Case : Cases) {
        const QString Path = Preset(Case.Name, 10);
        ASSERT_TRUE(Window->Presets->LoadPreset(Path));
        ASSERT_TRUE(QFile::remove(Path));
        ASSERT_TRUE(Case.TakeItsPlace(Path)) << Case.Name;
        Missing.prepend(QString::fromLatin1(Case.Name));
    }
    ASSERT_TRUE(Window->Presets->LoadPreset(Kept));
    const QStringList Texts = MenuTexts();
    const QList<QAction*> Entries = Window->Recent->Entries();
    ASSERT_EQ(Entries.size(), 4);
    EXPECT_TRUE(Entries.at(0)->isEnabled());
    for (int Index = 1; Index < Entries.size(); ++Index) {
        EXPECT_TRUE(Texts.at(Index).startsWith(Missing.at(Index - 1)))
            << Texts.at(Index).toStdString();
        EXPECT_FALSE(Entries.at(Index)->isEnabled()) << Texts.at(Index).toStdString();
    }
    EXPECT_TRUE(Window->Recent->acRemoveMissing->isEnabled());

    Window->Recent->acRemoveMissing->trigger();
    EXPECT_EQ(MenuTexts(), (QStringList{"kept.txt\tCtrl+1"}));
    EXPECT_EQ(RecentPresets(), (QStringList{Kept}));
    EXPECT_FALSE(Window->Recent->acRemoveMissing->isEnabled());
}

TEST_F(RecentPresetsTest, EightAreKept) {
    for (int I = 1; I <= 10; ++I)
        ASSERT_TRUE(Window->Presets->LoadPreset(Preset(QStringLiteral("%1.txt").arg(I), I)));
    const QStringList Texts = MenuTexts();
    ASSERT_EQ(Texts.size(), KeptRecentPresets);
    EXPECT_EQ(Texts.first(), "10.txt\tCtrl+1");
    EXPECT_EQ(Texts.last(), "3.txt\tCtrl+8");
}

// The dialog starts where the last one ended, in this run or the next, and
// Save proposes the name last loaded or saved.
TEST_F(RecentPresetsTest, TheFileDialogKeepsItsFolderAndProposesTheLastName) {
    const QString Living = Preset("living-room.txt", 10);
    RememberPresetFolder(Folder.path());
    ASSERT_TRUE(Window->Presets->LoadPreset(Living));
    Window.reset();
    const testing::DialogAnswer Ok = testing::ConfirmWithOk();
    Window = std::make_unique<TfrmMain>();
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(Window->Presets->Folder(), Folder.path());

    QString Proposed;
    QString Shown;
    const testing::DialogAnswer Look([&](QWidget& Dialog) {
        auto* Files = qobject_cast<QFileDialog*>(&Dialog);
        ASSERT_NE(Files, nullptr);
        Shown = Files->directory().absolutePath();
        Proposed = Files->selectedFiles().value(0);
        Files->reject();
    });
    Window->Presets->acSavePreset->trigger();
    EXPECT_EQ(Shown, Folder.path());
    EXPECT_EQ(QFileInfo(Proposed).fileName(), "living-room.txt");
}

// ---- The last gains ----------------------------------------------------

class LastGainsTest : public testing::MainWindowTest {
protected:
    void SetUp() override {
        QFile::remove(LastGainsPath());
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        if (const auto Settings = OpenUserSettings())
            Settings->remove(QStringLiteral("StartWithLastGains"));
        MainWindowTest::TearDown();
    }
    static QByteArray Kept() {
        QFile File(LastGainsPath());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
};

TEST_F(LastGainsTest, WrittenASecondAfterAChangeAndAtExitThenRestoredExactly) {
    SetSliderPositions({-55, 30, -120});
    EXPECT_FALSE(QFile::exists(LastGainsPath())) << "written at once, not after a second";
    QTRY_COMPARE_WITH_TIMEOUT(Kept(), FormatPreset({55, -30, 120}), 5000);

    Window->tbEQ2->setValue(0);
    Window.reset(); // the exit writes what was still waiting
    EXPECT_EQ(Kept(), FormatPreset({55, 0, 120}));

    const testing::DialogAnswer Ok = testing::ConfirmWithOk();
    Window = std::make_unique<TfrmMain>();
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(SliderPositions(), (testing::Positions{0, 0, 0})) << "the start stays at 0 dB";
    TakeWrites();
    Window->LastGains->acRestore->trigger();
    EXPECT_EQ(TakeWrites(), ThreeBands(5.5f, 0, 0) + ThreeBands(5.5f, 0, 12.0f));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Restore last gains");
}

TEST_F(LastGainsTest, StartWithTheLastGainsIsOffUntilTicked) {
    SetSliderPositions({-55, 30, 0});
    Window->LastGains->WriteNow();
    EXPECT_FALSE(Window->LastGains->acStartWithLast->isChecked());
    EXPECT_EQ(LastGainsForStart(), std::nullopt);
    Window->LastGains->acStartWithLast->trigger();
    EXPECT_TRUE(StartsWithLastGains());
    EXPECT_EQ(LastGainsForStart(), (TPresetGains{55, -30, 0}));
}

// A failed write keeps the file that was there, says why once for as long
// as the reason stays, and is tried again at exit.
TEST_F(LastGainsTest, AFailedWriteKeepsTheOldFile) {
    testing::TScratchMount Disk("size=64k,mode=0755");
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    const QString Config = QString::fromStdString(Disk.Path());
    const QByteArray Saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config));
    SetSliderPositions({-10, 0, 0});
    ASSERT_TRUE(Window->LastGains->WriteNow());
    const QByteArray Old = Kept();
    ASSERT_EQ(Old, FormatPreset({10, 0, 0}));
    ASSERT_TRUE(Disk.MakeReadOnly());
    ::testing::internal::CaptureStderr();
    for (const int Position : {-20, -30}) {
        SetSliderPositions({Position, 0, 0});
        EXPECT_FALSE(Window->LastGains->WriteNow());
    }
    const std::string Said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Kept(), Old);
    const std::string Line = "the last gains could not be kept in ";
    const auto First = Said.find(Line);
    EXPECT_NE(First, std::string::npos) << Said;
    EXPECT_EQ(Said.find(Line, First + 1), std::string::npos) << Said;
    ASSERT_TRUE(Disk.MakeWritable());
    EXPECT_TRUE(Window->LastGains->WriteNow()); // as the window's close calls it
    EXPECT_EQ(Kept(), FormatPreset({30, 0, 0}));
    qputenv("XDG_CONFIG_HOME", Saved);
}

} // namespace
} // namespace tonvale
