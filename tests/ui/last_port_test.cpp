// The port last chosen with OK comes preselected next time, when it is
// listed; settings that cannot be read or written change nothing else.

#include "main_window_fixture.h"
#include "support/scratch_settings.h"
#include "ui/port_dialog/comselect.h"
#include "ui/port_dialog/last_port.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::DialogAnswer;
using testing::PressKey;
using testing::PressOk;
using testing::PtyPair;
using testing::RecordingBackend;

QString SettingsFile() {
    return testing::UseScratchSettings() + QStringLiteral("/tonvale/tonvale.conf");
}

// Notes the preselected port, then moves Down times and answers.
class PortAnswer {
public:
    PortAnswer(int Down, bool Ok)
        : FAnswer([this, Down, Ok](QWidget& Dialog) {
              FPreselected =
                  Dialog.findChild<QComboBox*>(QStringLiteral("cbComPort"))->currentText();
              for (int I = 0; I < Down; ++I)
                  PressKey(Qt::Key_Down);
              if (Ok)
                  PressOk();
              else
                  PressKey(Qt::Key_Escape);
          }) {}
    const QString& Preselected() const { return FPreselected; }

private:
    QString FPreselected;
    DialogAnswer FAnswer;
};

std::int32_t AskWithRemembered(int Down = 0, bool Ok = true, QString* Preselected = nullptr) {
    const PortAnswer Answer(Down, Ok);
    std::int32_t Port = 0;
    std::int32_t Baud = 115200;
    const bool Confirmed = SelectRememberedPort(Port, Baud);
    if (Preselected != nullptr)
        *Preselected = Answer.Preselected();
    return Confirmed ? Port : -1;
}

// Select port... answered with OK on the port it preselects, which it returns.
QString ChooseAgainWithOk(TfrmMain& Window) {
    const PortAnswer Answer(0, true);
    Window.SelectPortClick(Window.acSelectPort);
    return Answer.Preselected();
}

TEST(LastPort, OkRemembersThePortAndTheNextDialogPreselectsIt) {
    const ComEnvironment Ports;
    const RecordingBackend Backend; // every port opens, so COM1 to COM9 are listed
    QString Preselected;
    EXPECT_EQ(AskWithRemembered(2, true, &Preselected), 3);
    EXPECT_EQ(Preselected, "COM1");
    EXPECT_EQ(LastChosenPort(), 3);
    EXPECT_TRUE(QFile::exists(SettingsFile()));

    EXPECT_EQ(AskWithRemembered(0, true, &Preselected), 3);
    EXPECT_EQ(Preselected, "COM3");
    // Cancel keeps the port chosen with OK.
    EXPECT_EQ(AskWithRemembered(4, false, &Preselected), -1);
    EXPECT_EQ(LastChosenPort(), 3);
}

TEST(LastPort, APortNoLongerListedGivesPortOneAsBefore) {
    PtyPair One;
    PtyPair Three;
    const ComEnvironment Ports{{1, One.SlavePath()}, {3, Three.SlavePath()}};
    QString Preselected;
    RememberChosenPort(3);
    EXPECT_EQ(AskWithRemembered(0, false, &Preselected), -1);
    EXPECT_EQ(Preselected, "COM3");
    RememberChosenPort(6);
    EXPECT_EQ(AskWithRemembered(0, false, &Preselected), -1);
    EXPECT_EQ(Preselected, "COM1");

    // Without COM1 the first port listed, as the dialog always did.
    const ComEnvironment OnlyThree{{3, Three.SlavePath()}};
    EXPECT_EQ(AskWithRemembered(0, false, &Preselected), -1);
    EXPECT_EQ(Preselected, "COM3");
}

TEST(LastPort, TheWindowOpensTheRememberedPortAndSelectPortPrefersTheOpenOne) {
    const ComEnvironment Ports;
    RecordingBackend Backend;
    RememberChosenPort(5);
    {
        const DialogAnswer Ok = testing::ConfirmWithOk();
        const TfrmMain Window;
        ASSERT_TRUE(Ok.Answered());
        EXPECT_EQ(Backend.Opened.back(), "COM5");
    }
    TStartOptions Start;
    Start.Port = 2;
    TfrmMain Window(Start);
    EXPECT_EQ(Backend.Opened.back(), "COM2");
    EXPECT_EQ(LastChosenPort(), 5) << "a port from the command line is not remembered";
    EXPECT_EQ(ChooseAgainWithOk(Window), "COM2");
    EXPECT_EQ(LastChosenPort(), 2);
}

// A start on COM12 (a USB adapter often has such a number): Select port...
// lists it, preselects it, and OK remembers it, so the next start offers it.
TEST(LastPort, APortAboveNineFromTheCommandLineCanBeChosenAgain) {
    PtyPair Twelve;
    const ComEnvironment Ports{{12, Twelve.SlavePath()}};
    TStartOptions Start;
    Start.Port = 12;
    TfrmMain Window(Start);
    EXPECT_EQ(ChooseAgainWithOk(Window), "COM12");
    EXPECT_EQ(LastChosenPort(), 12);
    EXPECT_FALSE(Twelve.Read(1).empty()) << "the board on COM12 got no start-up";
}

TEST(LastPort, SettingsThatCannotBeUsedChangeNothingElse) {
    const ComEnvironment Ports;
    const RecordingBackend Backend;
    const QString Path = SettingsFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path).absolutePath()));
    const QByteArray Unusable[] = {"LastPort=COM0\n",       "LastPort=COM256\n",
                                   "LastPort=/dev/ttyS0\n", "LastPort=COM03\n",
                                   "\xFF\xFE\0garbage[[[",  "[General]\nLastPort=@Invalid()\n"};
    for (const QByteArray& Text : Unusable) {
        SCOPED_TRACE(Text.toStdString());
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(Text);
        File.close();
        EXPECT_EQ(LastChosenPort(), std::nullopt);
        QString Preselected;
        EXPECT_EQ(AskWithRemembered(0, false, &Preselected), -1);
        EXPECT_EQ(Preselected, "COM1");
    }

    // A folder where the file should be: it can be neither read nor
    // written, and the dialog works all the same.
    ASSERT_TRUE(QFile::remove(Path));
    ASSERT_TRUE(QDir().mkdir(Path));
    EXPECT_EQ(AskWithRemembered(1, true), 2);
    EXPECT_NE(AskWithRemembered(), -1);
    EXPECT_TRUE(QFileInfo(Path).isDir());
    ASSERT_TRUE(QDir(Path).removeRecursively());
}

// Something at the settings' name that is no file (a FIFO would hang the
// read for good): the settings are not opened, and nothing is remembered.
TEST(LastPort, ASettingsPathThatIsNoFileIsNeverOpened) {
    const ComEnvironment Ports;
    const RecordingBackend Backend;
    const QString Path = SettingsFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
    EXPECT_EQ(LastChosenPort(), std::nullopt);
    EXPECT_EQ(AskWithRemembered(2, true), 3);
    EXPECT_EQ(LastChosenPort(), std::nullopt);
    struct stat Info {};
    ASSERT_EQ(::lstat(QFile::encodeName(Path).constData(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode));
    ASSERT_TRUE(QFile::remove(Path));
}

} // namespace
} // namespace tonvale
