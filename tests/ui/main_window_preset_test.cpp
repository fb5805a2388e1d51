// Presets in the window: loading moves the sliders as Flat does, a refused
// file changes nothing, saving writes what the window shows, and the file
// dialogs are reached from the keyboard.

#include "main_window_fixture.h"
#include "support/scratch_files.h"
#include "ui/presets/preset_actions.h"
#include "ui/presets/preset_file.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <set>

namespace tonvale {
namespace {

using testing::DialogAnswer;
using testing::MessageBoxAnswer;
using testing::Positions;
using testing::PressKey;
using testing::Texts;
using testing::ThreeBands;
using testing::Writes;
using testing::operator+;

bool WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

QByteArray ReadAll(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

class MainWindowPreset : public testing::ShownMainWindowTest {
protected:
    QString File(const char* Name) const { return Folder.filePath(QString::fromLatin1(Name)); }
    QString Preset(const char* Name, const QByteArray& Text) {
        const QString Path = File(Name);
        EXPECT_TRUE(WriteAll(Path, Text));
        return Path;
    }

    QTemporaryDir Folder;
};

TEST_F(MainWindowPreset, ALoadedPresetMovesTheSlidersInBandOrderAsFlatDoes) {
    Window->btMute->click();
    TakeWrites();
    const QString Path = Preset("a.txt", FormatPreset({60, 0, -45}));
    ASSERT_TRUE(Window->Presets->LoadPreset(Path));
    // The 1 kHz slider stays at 0 and raises nothing.
    EXPECT_EQ(TakeWrites(), ThreeBands(6.0f, 0, 0) + ThreeBands(6.0f, 0, -4.5f));
    EXPECT_EQ(SliderPositions(), (Positions{-60, 0, 45}));
    EXPECT_EQ(GainTexts(), (Texts{"6.0dB", "0.0dB", "-4.5dB"}));
    EXPECT_EQ(Window->btMute->text(), "Unmute");

    // The same preset again: nothing moves, nothing is sent.
    ASSERT_TRUE(Window->Presets->LoadPreset(Path));
    EXPECT_TRUE(TakeWrites().empty());
    // Every band different: three change events, nine band uploads.
    ASSERT_TRUE(Window->Presets->LoadPreset(Preset("b.txt", FormatPreset({-1, 120, 0}))));
    EXPECT_EQ(TakeWrites(), ThreeBands(-0.1f, 0, -4.5f) + ThreeBands(-0.1f, 12.0f, -4.5f) +
                                ThreeBands(-0.1f, 12.0f, 0));
}

TEST_F(MainWindowPreset, ARefusedFileChangesNothingAndSendsNoByte) {
    Window->tbEQ2->setValue(-30);
    Window->btMute->click();
    TakeWrites();
    const Texts Before = GainTexts();
    const struct {
        QString Path;
        const char* Said;
    } Cases[] = {
        {Preset("ls.txt", "Filter 1: ON PK Fc 300 Hz Gain 3 dB Q 1.41\n"
                          "Filter 2: ON LS Fc 1000 Hz Gain 3 dB Q 1.41\n"),
         "was not loaded: on line 2, the filter type is LS"},
        {Preset("empty.txt", ""), "was not loaded: the file holds no filter line"},
        {File("missing.txt"), "was not loaded: no such file or directory"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Said);
        const MessageBoxAnswer Box;
        EXPECT_FALSE(Window->Presets->LoadPreset(Case.Path));
        ASSERT_TRUE(Box.Shown());
        EXPECT_TRUE(Box.Text().contains(Case.Said)) << Box.Text().toStdString();
        EXPECT_TRUE(Box.Text().contains(QFileInfo(Case.Path).fileName()));
        EXPECT_TRUE(TakeWrites().empty());
        EXPECT_EQ(SliderPositions(), (Positions{0, -30, 0}));
        EXPECT_EQ(GainTexts(), Before);
        EXPECT_EQ(Window->btMute->text(), "Unmute");
    }
}

TEST_F(MainWindowPreset, SavingWritesWhatTheWindowShowsAndSendsNothing) {
    Window->tbEQ1->setValue(-121); // clamped to +12.0 dB
    Window->tbEQ3->setValue(7);
    TakeWrites();
    const QString Path = File("saved.txt");
    ASSERT_TRUE(Window->Presets->SavePreset(Path));
    EXPECT_EQ(ReadAll(Path), FormatPreset({120, 0, -7}));
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(MainWindowPreset, AFailedSaveSaysWhyAndKeepsWhatWasThere) {
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("taken.txt")));
    const MessageBoxAnswer Box;
    EXPECT_FALSE(Window->Presets->SavePreset(File("taken.txt")));
    ASSERT_TRUE(Box.Shown());
    EXPECT_TRUE(Box.Text().startsWith("The preset could not be saved to"))
        << Box.Text().toStdString();
    EXPECT_GT(Box.Text().section("\n\n", 1).size(), 0) << "no reason given";
    EXPECT_TRUE(QFileInfo(File("taken.txt")).isDir());
}

// The indented block that follows Marker in Text, without its indent; empty
// when Text has no such marker.
QString IndentedBlockAfter(const QString& Text, const QString& Marker) {
    const qsizetype At = Text.indexOf(Marker);
    if (At < 0)
        return {};
    QString Block;
    for (const QString& Line : Text.mid(At + Marker.size()).split(u'\n')) {
        if (!Line.isEmpty() && !Line.startsWith(QStringLiteral("    ")))
            break;
        Block += Line.mid(4) + u'\n';
    }
    while (Block.endsWith(QStringLiteral("\n\n")))
        Block.chop(1);
    return Block;
}

// The README's example of a refused file: its file, loaded, shows its box.
TEST_F(MainWindowPreset, TheReadmesExampleBoxIsTheRealOne) {
    QFile Readme(QStringLiteral(TONVALE_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(Readme.open(QIODevice::ReadOnly));
    const QString Text = QString::fromUtf8(Readme.readAll());
    const QString ReadmePath = QStringLiteral("/home/anna/presets/living-room.txt");
    const QString Contents = IndentedBlockAfter(Text, '`' + ReadmePath + "`:\n\n");
    const QString Example = IndentedBlockAfter(Text, QStringLiteral("is refused with:\n\n"));
    ASSERT_FALSE(Contents.isEmpty()) << "the README shows no example file";
    ASSERT_FALSE(Example.isEmpty()) << "the README shows no example box";

    const QString Path = Preset("living-room.txt", Contents.toUtf8());
    const MessageBoxAnswer Box;
    EXPECT_FALSE(Window->Presets->LoadPreset(Path));
    ASSERT_TRUE(Box.Shown());
    QString Shown = Box.Text();
    Shown.replace(Path, ReadmePath);
    EXPECT_EQ(Shown + u'\n', Example);
}

// Saved over a preset on a disk that is full: the box says so and the old
// preset is whole.
TEST_F(MainWindowPreset, ASaveOnAFullDiskSaysSoAndKeepsTheOldPreset) {
    testing::TScratchMount Disk("size=8k,mode=0755");
    if (!Disk.Mounted())
        GTEST_SKIP() << Disk.Reason();
    const QString Path = QString::fromStdString(Disk.File("preset.txt"));
    const QByteArray Old = FormatPreset({60, -60, 45});
    ASSERT_TRUE(WriteAll(Path, Old));
    {
        QFile Filler(QString::fromStdString(Disk.File("filler")));
        ASSERT_TRUE(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (Filler.write(QByteArray(512, 'f')) > 0) {
        }
        while (Filler.write("f", 1) > 0) {
        }
    }
    Window->tbEQ2->setValue(-15);
    const MessageBoxAnswer Box;
    EXPECT_FALSE(Window->Presets->SavePreset(Path));
    ASSERT_TRUE(Box.Shown()) << "no box for a save that failed";
    EXPECT_TRUE(Box.Text().endsWith("No space left on device")) << Box.Text().toStdString();
    EXPECT_EQ(ReadAll(Path), Old);
}

// Types Path into the file dialog that comes up and presses Return; notes the
// folder the dialog started in.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const QString& Path)
        : FAnswer([this, Path](QWidget& Dialog) {
              auto* Files = qobject_cast<QFileDialog*>(&Dialog);
              ASSERT_NE(Files, nullptr);
              FStartFolder = Files->directory().absolutePath();
              // The name in its field, then the dialog's Save or Open button.
              // Offscreen, the dialog is not always the active window that
              // keys would go to, and the name's completion list would take
              // them.
              auto* Buttons = Files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
              ASSERT_NE(Buttons, nullptr);
              Files->selectFile(Path);
              QPushButton* Accept = Buttons->button(QDialogButtonBox::Save);
              if (Accept == nullptr)
                  Accept = Buttons->button(QDialogButtonBox::Open);
              ASSERT_NE(Accept, nullptr);
              QTest::mouseClick(Accept, Qt::LeftButton);
          }) {}
    bool Answered() const { return FAnswer.Answered(); }
    const QString& StartFolder() const { return FStartFolder; }

private:
    QString FStartFolder;
    DialogAnswer FAnswer;
};

TEST_F(MainWindowPreset, CtrlSAndCtrlLSaveAndLoadThroughTheFileDialog) {
    Window->tbEQ2->setValue(25);
    TakeWrites();
    {
        const FileDialogAnswer Save(File("kept"));
        QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(Save.Answered());
    }
    EXPECT_EQ(ReadAll(File("kept.txt")), FormatPreset({0, -25, 0})); // the suffix is added
    EXPECT_EQ(Window->Presets->Folder(), QFileInfo(Folder.path()).absoluteFilePath());

    Window->btFlatClick(Window->btFlat);
    TakeWrites();
    Window->activateWindow(); // offscreen, a closed dialog does not hand it back
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    {
        // The dialog starts where the last one ended; a bare name is enough.
        const FileDialogAnswer Load(QStringLiteral("kept.txt"));
        QTest::keyClick(Window.get(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(Load.Answered());
        EXPECT_EQ(Load.StartFolder(), QFileInfo(Folder.path()).absoluteFilePath());
    }
    EXPECT_EQ(SliderPositions(), (Positions{0, 25, 0}));
    EXPECT_EQ(TakeWrites(), ThreeBands(0, -2.5f, 0));
}

// The context menu lists the port first, then the presets; no two actions
// share a key, and Ctrl+O still selects the port.
TEST_F(MainWindowPreset, TheMenuHoldsBothBesideSelectPortWithKeysOfTheirOwn) {
    QStringList Texts;
    std::set<QString> Keys;
    for (const QAction* Action : Window->actions()) {
        Texts << Action->text();
        if (!Action->shortcut().isEmpty()) {
            EXPECT_TRUE(Keys.insert(Action->shortcut().toString()).second)
                << Action->shortcut().toString().toStdString();
        }
    }
    ASSERT_GE(Texts.size(), 4);
    EXPECT_EQ(Texts.mid(0, 4), (QStringList{"Select port...", "Set up the board again",
                                            "Save preset...", "Load preset..."}));
    EXPECT_EQ(Window->acSelectPort->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Window->acSetUpAgain->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_EQ(Window->Presets->acSavePreset->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Window->Presets->acLoadPreset->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
}

// ---- The preset given at start ---------------------------------------

TEST(MainWindowStartPreset, TheStartUpSendsThePresetsGainsOnce) {
    const testing::ComEnvironment Ports;
    testing::RecordingBackend Backend;
    const testing::UsEnglishLocale Locale;
    TStartOptions Start;
    Start.Port = 1;
    Start.Gains = TPresetGains{60, -60, 45};
    const TfrmMain Window(Start); // no dialog
    EXPECT_EQ(Backend.Writes,
              testing::CodecSetup() + testing::ProgramLoad() + ThreeBands(6.0f, -6.0f, 4.5f));
    EXPECT_EQ(Backend.Opened.back(), "COM1");
    EXPECT_EQ((Positions{Window.tbEQ1->value(), Window.tbEQ2->value(), Window.tbEQ3->value()}),
              (Positions{-60, 60, -45}));
    EXPECT_EQ((Texts{Window.lbEQ1->text(), Window.lbEQ2->text(), Window.lbEQ3->text()}),
              (Texts{"6.0dB", "-6.0dB", "4.5dB"}));
}

// A port from the command line that cannot be opened: the box a port chosen
// in the dialog gets, and no dialog.
TEST(MainWindowStartPreset, APortFromTheCommandLineThatCannotOpenIsExplained) {
    const testing::ComEnvironment NoPorts;
    const MessageBoxAnswer Box;
    TStartOptions Start;
    Start.Port = 4;
    const TfrmMain Window(Start);
    ASSERT_TRUE(Box.Shown());
    EXPECT_TRUE(Box.Text().startsWith("COM4 could not be opened.")) << Box.Text().toStdString();
    EXPECT_EQ(Window.windowTitle(), "Tonvale - no port");
}

TEST(MainWindowStartPreset, APresetThatCannotBeLoadedIsReportedTwice) {
    QTemporaryDir Folder;
    const QString Path = Folder.filePath(QStringLiteral("bad.txt"));
    ASSERT_TRUE(WriteAll(Path, "Preamp: -3 dB\nFilter 1: ON PK Fc 300 Hz Gain 3 dB Q 1.41\n"));
    const MessageBoxAnswer Box;
    ::testing::internal::CaptureStderr();
    const auto Gains = LoadStartPreset(Path);
    const std::string Error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Gains, std::nullopt);
    ASSERT_TRUE(Box.Shown());
    EXPECT_TRUE(Box.Text().contains("bad.txt was not loaded: on line 1, there is a preamp other "
                                    "than 0 dB"))
        << Box.Text().toStdString();
    // One line of its own (Qt may add its own lines about the box).
    const std::size_t Start = Error.find("tonvale: The preset ");
    ASSERT_NE(Start, std::string::npos) << Error;
    const std::string Line = Error.substr(Start, Error.find('\n', Start) - Start);
    EXPECT_EQ(Line, "tonvale: " + Box.Text().toStdString()) << Error;

    ASSERT_TRUE(WriteAll(Path, FormatPreset({1, 2, 3})));
    EXPECT_EQ(LoadStartPreset(Path), (TPresetGains{1, 2, 3}));
}

} // namespace
} // namespace tonvale
