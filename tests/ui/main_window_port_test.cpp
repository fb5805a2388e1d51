// Which port the window talks to, and what it tells the user about it: the
// caption, one message box for a chosen port it cannot have, and choosing a
// port again without a restart.

#include "main_window_fixture.h"
#include "ui/line/line_status.h"

#include <QAction>
#include <QFont>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>

#include <chrono>
#include <memory>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::ComEnvironment;
using testing::DialogAnswer;
using testing::Joined;
using testing::MainWindowTest;
using testing::PressKey;
using testing::PressOk;
using testing::PtyPair;
using testing::ShownMainWindowTest;
using testing::operator+;

void PressEscape() {
    PressKey(Qt::Key_Escape);
}

// Answers the port dialog, then any message box that follows, and keeps the
// box's text.
class DialogThenMessage {
public:
    explicit DialogThenMessage(void (*Answer)())
        : FDialog([this, Answer](QWidget&) {
              FMessage = std::make_unique<DialogAnswer>([this](QWidget& Box) {
                  if (auto* Message = qobject_cast<QMessageBox*>(&Box))
                      FText = Message->text();
                  Box.close();
              });
              Answer();
          }) {}

    bool MessageShown() const { return FMessage && FMessage->Answered(); }
    const QString& Text() const { return FText; }

private:
    std::unique_ptr<DialogAnswer> FMessage;
    QString FText;
    DialogAnswer FDialog;
};

// The caption is the window's status line. A window manager showed the
// 365-pixel window's "Tonvale - COM1 gone for good, choose a port" as the
// text below: that is the room its title font leaves. Every caption fits in
// it with the longest port name.
TEST(MainWindowPort, EveryCaptionFitsTheTitleBarOfTheWindow) {
    QFont Title(QStringLiteral("DejaVu Sans"));
    Title.setPointSizeF(10);
    Title.setBold(true);
    const QFontMetricsF Metrics(Title);
    const double Room =
        Metrics.horizontalAdvance(QStringLiteral("Tonvale - COM1 gon") + QChar(0x2026) +
                                  QStringLiteral("ood, choose a port"));
    for (const ELineState State : {ELineState::NoPort, ELineState::Ready, ELineState::Stalled,
                                   ELineState::Gone, ELineState::Lost}) {
        const QString Caption = LineCaption({State, 255, {.Why = platform::PortWhy::Vanished}});
        EXPECT_LE(Metrics.horizontalAdvance(Caption), Room) << Caption.toStdString();
    }
    EXPECT_EQ(LineCaption({ELineState::Lost, 1, {.Why = platform::PortWhy::Vanished}}),
              "Tonvale - COM1 lost, choose a port");
}

TEST(MainWindowPort, ACancelledDialogShowsNoBoxOnlyTheCaption) {
    const ComEnvironment NoPorts;
    DialogThenMessage Answer(PressEscape);
    TfrmMain Window;
    EXPECT_FALSE(Answer.MessageShown());
    EXPECT_EQ(Window.windowTitle(), "Tonvale - no port");
}

TEST(MainWindowPort, AChosenPortThatCannotBeOpenedIsExplained) {
    const ComEnvironment NoPorts; // the list is empty; OK still chooses COM1
    DialogThenMessage Answer(PressOk);
    TfrmMain Window;
    ASSERT_TRUE(Answer.MessageShown());
    EXPECT_TRUE(Answer.Text().startsWith("COM1 could not be opened."))
        << Answer.Text().toStdString();
    EXPECT_TRUE(Answer.Text().contains("No such file or directory")) << Answer.Text().toStdString();
    EXPECT_EQ(Window.windowTitle(), "Tonvale - no port");
}

// /dev/null would take every frame and deliver none: it is not listed, and
// chosen all the same it is refused, so the caption never says the board
// gets what is sent.
TEST(MainWindowPort, ADeviceThatIsNoTerminalIsRefusedAndTheCaptionSaysNoPort) {
    const ComEnvironment Ports{{1, "/dev/null"}};
    DialogThenMessage Answer(PressOk);
    TfrmMain Window;
    ASSERT_TRUE(Answer.MessageShown());
    EXPECT_TRUE(Answer.Text().startsWith("COM1 could not be opened.\n\n/dev/null"))
        << Answer.Text().toStdString();
    EXPECT_EQ(Window.windowTitle(), "Tonvale - no port");
}

// A device that does not hold its line settings gets no byte of the
// start-up; the user hears why it is not used.
TEST(MainWindowPort, APortWhoseSettingsFailIsClosedBeforeAnyByte) {
    testing::RecordingBackend Backend;
    Backend.FailSettings = true;
    DialogThenMessage Answer(PressOk);
    TfrmMain Window;
    ASSERT_TRUE(Answer.MessageShown());
    EXPECT_TRUE(Answer.Text().startsWith(
        "COM1 could not be opened.\n\nits line settings could not be applied"))
        << Answer.Text().toStdString();
    EXPECT_EQ(Window.windowTitle(), "Tonvale - no port");
    EXPECT_TRUE(Backend.Writes.empty());
}

TEST(MainWindowPort, AWorkingPortKeepsThePlainCaption) {
    PtyPair Line;
    const ComEnvironment Ports{{1, Line.SlavePath()}};
    const DialogAnswer Ok = testing::ConfirmWithOk();
    TfrmMain Window;
    EXPECT_EQ(Window.windowTitle(), "Tonvale");
}

// Started without a port, the user picks one from the context menu's action
// (or Ctrl+O): the board there gets the whole start-up with the window's
// current bands and mute.
TEST(MainWindowPort, APortChosenLaterGetsTheWholeStartUp) {
    PtyPair Line;
    const ComEnvironment Ports{{3, Line.SlavePath()}};
    const testing::UsEnglishLocale Locale;
    std::unique_ptr<TfrmMain> Window;
    {
        const DialogAnswer Cancel([](QWidget&) { PressKey(Qt::Key_Escape); });
        Window = std::make_unique<TfrmMain>();
    }
    Window->Timer1->stop();
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();
    EXPECT_EQ(Line.Read(1, 50ms), "");

    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    const DialogAnswer Ok = testing::ConfirmWithOk();
    QTest::keyClick(Window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(Window->windowTitle(), "Tonvale");
    const ByteString Expected = Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                       testing::ThreeBands(0.0f, 6.0f, 0.0f) + testing::Mute(true));
    EXPECT_EQ(Line.Read(Expected.size()), Expected);
    EXPECT_EQ(Line.Read(1, 50ms), "");
    EXPECT_TRUE(Window->actions().contains(Window->acSelectPort));
    EXPECT_EQ(Window->contextMenuPolicy(), Qt::ActionsContextMenu);
}

// Choosing the port again from the menu: Cancel opens the port in use
// again, and only a board that had missed something gets the whole start-up;
// a port chosen with OK gets it always.
TEST_F(MainWindowTest, ChoosingThePortAgainStartsUpOnlyABoardThatNeedsIt) {
    struct TCase {
        const char* What;
        bool Stalled;
        std::vector<Qt::Key> Keys;
        const char* Opened;
        bool StartUp;
    };
    const TCase Cases[] = {
        {"Cancel on a working line", false, {Qt::Key_Escape}, "COM1", false},
        {"Cancel on a stalled line", true, {Qt::Key_Escape}, "COM1", true},
        {"OK on the same port", false, {Qt::Key_Tab, Qt::Key_Space}, "COM1", true},
        {"OK on another port", false, {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Space}, "COM2", true},
    };
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();
    const testing::Writes WholeStartUp = testing::CodecSetup() + testing::ProgramLoad() +
                                         testing::ThreeBands(0.0f, 6.0f, 0.0f) +
                                         testing::Mute(true);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        if (Case.Stalled) {
            Backend.FailWrites = true;
            Window->btReset->click();
            ASSERT_EQ(Window->windowTitle(), "Tonvale - COM1 not taking data");
        }
        TakeWrites();
        const DialogAnswer Answer([&](QWidget&) {
            Backend.FailWrites = false;
            for (const Qt::Key Key : Case.Keys)
                PressKey(Key);
        });
        Window->acSelectPort->trigger();
        ASSERT_TRUE(Answer.Answered());
        EXPECT_EQ(Backend.Opened.back(), Case.Opened);
        EXPECT_EQ(Window->windowTitle(), "Tonvale");
        EXPECT_EQ(TakeWrites(), Case.StartUp ? WholeStartUp : testing::Writes{});
    }
}

// "Set up the board again" (Ctrl+U) is for a board that lost power while
// the adapter stayed: the bytes of Select port... with OK on the same port,
// bands and mute as the window shows them, without letting go of the port.
TEST_F(ShownMainWindowTest, SetUpAgainSendsWhatChoosingTheSamePortSendsWithoutClosingIt) {
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();
    TakeWrites();
    const std::size_t Opens = Backend.Opened.size();
    QTest::keyClick(Window.get(), Qt::Key_U, Qt::ControlModifier);
    const testing::Writes SetUp = TakeWrites();
    EXPECT_EQ(SetUp, testing::CodecSetup() + testing::ProgramLoad() +
                         testing::ThreeBands(0.0f, 6.0f, 0.0f) + testing::Mute(true));
    EXPECT_EQ(Backend.Opened.size(), Opens) << "the port was opened again";
    EXPECT_EQ(Window->windowTitle(), "Tonvale");

    const DialogAnswer Ok = testing::ConfirmWithOk();
    Window->acSelectPort->trigger();
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(TakeWrites(), SetUp);

    Window->btMute->click();
    TakeWrites();
    Window->acSetUpAgain->trigger();
    EXPECT_EQ(TakeWrites(), testing::CodecSetup() + testing::ProgramLoad() +
                                testing::ThreeBands(0.0f, 6.0f, 0.0f))
        << "unmuted: no mute message";
}

} // namespace
} // namespace tonvale
