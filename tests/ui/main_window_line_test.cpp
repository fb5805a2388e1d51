// The main window on real pseudo-terminals: what reaches the line after OK,
// and that nothing reaches any line after the dialog is cancelled.

#include "main_window_fixture.h"
#include "ui/presets/last_gains.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::ComEnvironment;
using testing::DialogAnswer;
using testing::Joined;
using testing::PressKey;
using testing::PtyPair;

TEST(MainWindowOnTheLine, SendsTheWholeSetUpAfterOk) {
    PtyPair Line;
    const ComEnvironment Ports{{2, Line.SlavePath()}};
    const DialogAnswer Ok = testing::ConfirmWithOk(); // COM2 is the only port listed
    TfrmMain Window;
    ASSERT_TRUE(Ok.Answered());
    const ByteString Expected = Joined(testing::Startup());
    EXPECT_EQ(Line.Read(Expected.size()), Expected);
    EXPECT_EQ(Line.Read(1, 50ms), "");

    Window.btMute->click();
    const ByteString MuteBytes = Joined(testing::Mute(true));
    EXPECT_EQ(Line.Read(MuteBytes.size()), MuteBytes);
}

// An idle window on a working line sleeps: no receive poll and no sweep
// timer wake it, before a sweep and after one. A poll every 20 ms would wake
// it 50 times a second.
TEST(MainWindowOnTheLine, AnIdleWindowSleeps) {
    PtyPair Line;
    const ComEnvironment Ports{{1, Line.SlavePath()}};
    const DialogAnswer Ok = testing::ConfirmWithOk();
    TfrmMain Window; // not shown: placing a new window has timers of its own
    ASSERT_TRUE(Ok.Answered());
    QTest::qWait(200);
    EXPECT_LE(testing::WakeUpsOver(1000ms), 5) << "before a sweep";

    Window.btMove->click();
    QTest::qWait(200);
    Window.btMove->click();
    // The last gains are written once, a second after the sweep's first
    // change; idle begins after that.
    QTest::qWait(200 + TLastGains::WriteDelay);
    EXPECT_LE(testing::WakeUpsOver(1000ms), 5) << "after a sweep";
    EXPECT_EQ(Window.windowTitle(), "Tonvale");
}

// Every port is a pseudo-terminal, so a byte sent anywhere would show.
class CancelledStartTest : public ::testing::Test {
protected:
    CancelledStartTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        for (int N = 1; N <= 9; ++N)
            Ports.Point(N, Lines[N - 1].SlavePath());
    }
    ~CancelledStartTest() override { QLocale::setDefault(QLocale::system()); }
    ByteString AllSent() {
        ByteString All;
        for (PtyPair& Line : Lines)
            All += Line.Read(1, 20ms);
        return All;
    }

    std::array<PtyPair, 9> Lines;
    ComEnvironment Ports;
};

TEST_F(CancelledStartTest, SendsNothingAndEveryControlStillWorks) {
    struct TCase {
        const char* How;
        std::function<void(QWidget&)> Close;
    };
    const TCase Cases[] = {
        {"Cancel",
         [](QWidget&) {
             PressKey(Qt::Key_Tab);
             PressKey(Qt::Key_Tab);
             PressKey(Qt::Key_Space);
         }},
        {"close box", [](QWidget& Dialog) { Dialog.close(); }},
        {"Escape", [](QWidget&) { PressKey(Qt::Key_Escape); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.How);
        const DialogAnswer Answer([&](QWidget& Dialog) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), "cbComPort");
            Case.Close(Dialog);
        });
        TfrmMain Window;
        ASSERT_TRUE(Answer.Answered());
        Window.Timer1->stop();

        Window.btReset->click();
        Window.btMute->click();
        EXPECT_EQ(Window.btMute->text(), "Unmute");
        Window.tbEQ1->setValue(-50);
        EXPECT_EQ(Window.lbEQ1->text(), "5.0dB");
        Window.btMove->click();
        EXPECT_EQ(Window.btMove->text(), "Stop");
        Window.Timer1Timer(Window.Timer1);
        EXPECT_EQ(Window.tbEQ2->value(), -31);
        Window.btFlat->click();
        EXPECT_EQ(Window.tbEQ2->value(), 0);
        EXPECT_EQ(AllSent(), "");
    }
}

} // namespace
} // namespace tonvale
