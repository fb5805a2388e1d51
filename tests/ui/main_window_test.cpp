#include "main_window_fixture.h"
#include "ui/response/response_window.h"
#include "ui/tuning/tuning_model.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <array>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::ConfirmWithOk;
using testing::CountBandUploads;
using testing::DialogAnswer;
using testing::MainWindowTest;
using testing::Mute;
using testing::ProgramLoad;
using testing::RecordingBackend;
using testing::ThreeBands;
using testing::Writes;

using testing::Positions;
using testing::Texts;
using testing::operator+;
using testing::PressKey;

TEST(MainWindowStart, SendsTheSetUpInOrderWriteByWrite) {
    const ComEnvironment Ports;
    RecordingBackend Backend;
    const DialogAnswer Ok = ConfirmWithOk();
    const TfrmMain Window;
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(Backend.Writes, testing::Startup());
    ASSERT_FALSE(Backend.Opened.empty());
    EXPECT_EQ(Backend.Opened.back(), "COM1");
    ASSERT_EQ(Backend.SettingsWritten.size(), 1u);
    EXPECT_EQ(Backend.SettingsWritten[0].BaudRate, 115200);
    EXPECT_EQ(Window.btMute->text(), "Mute");
    EXPECT_EQ(Window.btMove->text(), "Move It !");
    for (const QSlider* Slider : {Window.tbEQ1, Window.tbEQ2, Window.tbEQ3})
        EXPECT_EQ(Slider->value(), 0);
    for (const QLabel* Label : {Window.lbEQ1, Window.lbEQ2, Window.lbEQ3})
        EXPECT_EQ(Label->text(), "0,0 dB");
}

// The dialog runs inside the window's construction, before the window is
// shown; the sweep timer waits for the sweep.
TEST(MainWindowStart, AsksForThePortBeforeTheWindowIsShown) {
    const ComEnvironment Ports;
    const RecordingBackend Backend;
    bool Checked = false;
    const DialogAnswer Ok([&](QWidget&) {
        TfrmMain* Window = nullptr;
        for (QWidget* TopLevel : QApplication::topLevelWidgets())
            if (auto* Main = qobject_cast<TfrmMain*>(TopLevel))
                Window = Main;
        ASSERT_NE(Window, nullptr);
        EXPECT_FALSE(Window->isVisible());
        EXPECT_FALSE(Window->Timer1->isActive());
        EXPECT_EQ(Window->Timer1->interval(), 10);
        Checked = true;
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Space);
    });
    const TfrmMain Window;
    EXPECT_TRUE(Checked);
}

TEST_F(MainWindowTest, MuteTogglesWithEachPress) {
    Window->btMute->click();
    EXPECT_EQ(Window->btMute->text(), "Unmute");
    EXPECT_EQ(TakeWrites(), Mute(true));
    Window->btMute->click();
    EXPECT_EQ(Window->btMute->text(), "Mute");
    EXPECT_EQ(TakeWrites(), Mute(false));
}

TEST_F(MainWindowTest, ResetWhileMutedSendsProgramAndBandsOnly) {
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();
    TakeWrites();
    Window->btReset->click();
    EXPECT_EQ(Window->btMute->text(), "Unmute");
    EXPECT_EQ(TakeWrites(), ProgramLoad() + ThreeBands(0, 6.0f, 0));
    EXPECT_EQ(SliderPositions(), (Positions{0, -60, 0}));
}

TEST_F(MainWindowTest, FlatAtZeroSendsNothing) {
    Window->btFlat->click();
    EXPECT_TRUE(Backend.Writes.empty());
    EXPECT_EQ(GainTexts(), (Texts{"0,0 dB", "0,0 dB", "0,0 dB"}));
}

TEST_F(MainWindowTest, FlatRunsOneChangeForEachSliderThatMoves) {
    Window->tbEQ1->setValue(10);
    Window->tbEQ2->setValue(-20);
    Window->tbEQ3->setValue(30);
    TakeWrites();
    Window->btFlat->click();
    const Writes Sent = TakeWrites();
    EXPECT_EQ(CountBandUploads(Sent), 9);
    EXPECT_EQ(Sent, ThreeBands(0, 2.0f, -3.0f) + ThreeBands(0, 0, -3.0f) + ThreeBands(0, 0, 0));
    EXPECT_EQ(SliderPositions(), (Positions{0, 0, 0}));
    EXPECT_EQ(GainTexts(), (Texts{"0.0dB", "0.0dB", "0.0dB"}));

    Window->tbEQ2->setValue(5);
    TakeWrites();
    Window->btFlat->click();
    EXPECT_EQ(CountBandUploads(TakeWrites()), 3);
}

TEST_F(MainWindowTest, ARepeatedChangeEventStillSendsAndRewritesTheLabels) {
    Window->tbEQ1Change(Window->tbEQ2);
    EXPECT_EQ(TakeWrites(), ThreeBands(0, 0, 0));
    EXPECT_EQ(GainTexts(), (Texts{"0.0dB", "0.0dB", "0.0dB"}));
}

TEST_F(MainWindowTest, GainFollowsThePositionInvertedAndInTenths) {
    struct TCase {
        QLocale::Language Language;
        int Position;
        const char* Shown;
        float Gain;
    };
    const TCase Cases[] = {
        {QLocale::English, -120, "12.0dB", 12.0f}, {QLocale::English, 120, "-12.0dB", -12.0f},
        {QLocale::English, -1, "0.1dB", 0.1f},     {QLocale::English, 7, "-0.7dB", -0.7f},
        {QLocale::English, 0, "0.0dB", 0.0f},      {QLocale::German, -120, "12,0dB", 12.0f},
        {QLocale::German, 5, "-0,5dB", -0.5f},     {QLocale::German, 0, "0,0dB", 0.0f},
        {QLocale::French, -37, "3,7dB", 3.7f},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(::testing::Message() << QLocale::languageToString(Case.Language).toStdString()
                                          << ", position " << Case.Position);
        QLocale::setDefault(QLocale(Case.Language));
        Window->tbEQ2->setValue(Case.Position == 0 ? 1 : 0); // so that the next set changes
        TakeWrites();
        Window->tbEQ2->setValue(Case.Position);
        EXPECT_EQ(Window->lbEQ2->text(), Case.Shown);
        EXPECT_EQ(TakeWrites(), ThreeBands(0, Case.Gain, 0));
        const QString Zero = QLocale().toString(0.0, 'f', 1) + "dB";
        EXPECT_EQ(Window->lbEQ1->text(), Zero);
        EXPECT_EQ(Window->lbEQ3->text(), Zero);
    }
}

TEST_F(MainWindowTest, MoveItStartsAndStopsTheSweep) {
    Tick(3);
    EXPECT_TRUE(Backend.Writes.empty());
    Window->btMove->click();
    EXPECT_EQ(Window->btMove->text(), "Stop");
    Tick(2);
    Window->btMove->click();
    EXPECT_EQ(Window->btMove->text(), "Move It !");
    TakeWrites();
    Tick(3);
    EXPECT_TRUE(Backend.Writes.empty());
    EXPECT_EQ(SliderPositions(), (Positions{-2, -33, 28}));
    // A restarted sweep goes on from where it stopped.
    Window->btMove->click();
    Tick();
    EXPECT_EQ(SliderPositions(), (Positions{-3, -34, 27}));
}

// The timer runs while the sweep does and at no other time, and real ticks
// step the sweep on from where it stopped.
TEST_F(MainWindowTest, TheSweepTimerRunsOnlyWhileTheSweepDoes) {
    EXPECT_FALSE(Window->Timer1->isActive());
    Window->btMove->click();
    EXPECT_TRUE(Window->Timer1->isActive());
    EXPECT_EQ(Window->Timer1->interval(), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->tbEQ1->value() <= -3; }, 2000));
    Window->btMove->click();
    EXPECT_FALSE(Window->Timer1->isActive());
    const Positions Stopped = SliderPositions();
    TakeWrites();
    QTest::qWait(50);
    EXPECT_TRUE(Backend.Writes.empty());
    EXPECT_EQ(SliderPositions(), Stopped);
    Window->btMove->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->tbEQ1->value() != Stopped[0]; }, 2000));
    Window->btMove->click();
    EXPECT_LT(Window->tbEQ1->value(), Stopped[0]);
}

TEST_F(MainWindowTest, SweepsTheFirstFiveTicks) {
    struct TTick {
        Positions Expected;
        int Changes;
    };
    const TTick Ticks[] = {
        {{-1, -31, 29}, 3}, {{-2, -33, 28}, 3}, {{-3, -34, 27}, 3},
        {{-4, -36, 26}, 3}, {{-5, -37, 26}, 2}, // tbEQ3 stays at 26: no change event
    };
    Window->btMove->click();
    for (std::size_t I = 0; I < std::size(Ticks); ++I) {
        SCOPED_TRACE(::testing::Message() << "tick " << I + 1);
        Tick();
        EXPECT_EQ(SliderPositions(), Ticks[I].Expected);
        EXPECT_EQ(CountBandUploads(TakeWrites()), 3 * Ticks[I].Changes);
    }
}

// Each slider's change goes out before the next band steps, so the later
// bands still carry their previous gains.
TEST_F(MainWindowTest, SendsEachStepBeforeTheNextBandMoves) {
    Window->btMove->click();
    Tick();
    EXPECT_EQ(TakeWrites(),
              ThreeBands(0.1f, 0, 0) + ThreeBands(0.1f, 3.1f, 0) + ThreeBands(0.1f, 3.1f, -2.9f));
    EXPECT_EQ(GainTexts(), (Texts{"0.1dB", "3.1dB", "-2.9dB"}));
}

TEST_F(MainWindowTest, SweepTurnsJustPastElevenDecibels) {
    Window->btMove->click();
    std::vector<Positions> Seen{SliderPositions()};
    for (int I = 0; I < 3000; ++I) {
        Tick();
        Seen.push_back(SliderPositions());
    }
    EXPECT_EQ(Seen[109][0], -109);
    EXPECT_EQ(Seen[110][0], -110);
    EXPECT_EQ(Seen[111][0], -109);
    EXPECT_EQ(Seen[53][1], -109);
    EXPECT_EQ(Seen[54][1], -110);
    EXPECT_EQ(Seen[55][1], -109);
    for (const Positions& At : Seen)
        for (const int Position : At) {
            EXPECT_GE(Position, -110);
            EXPECT_LE(Position, 110);
        }
}

TEST_F(MainWindowTest, FlatDuringTheSweepIsUndoneByTheNextTick) {
    Window->btMove->click();
    Tick(3);
    Window->btFlat->click();
    EXPECT_EQ(SliderPositions(), (Positions{0, 0, 0}));
    Tick();
    EXPECT_EQ(SliderPositions(), (Positions{-4, -36, 26}));
}

// Whoever changes the tuning (a preset, undo, A/B, a hand-over), the
// sliders, the labels, btMute, the response window and the board follow it
// as if the sliders had been moved one after the other.
TEST_F(MainWindowTest, TheTuningIsWhatEveryViewAndTheBoardFollow) {
    Window->Tuning->SetAllTenths({60, 0, -45});
    EXPECT_EQ(TakeWrites(), ThreeBands(6.0f, 0, 0) + ThreeBands(6.0f, 0, -4.5f));
    EXPECT_EQ(SliderPositions(), (Positions{-60, 0, 45}));
    EXPECT_EQ(GainTexts(), (Texts{"6.0dB", "0.0dB", "-4.5dB"}));
    EXPECT_EQ(Window->ResponseWindow().Coeffs(), EqualizerCoeffs({6.0f, 0, -4.5f}));

    Window->Tuning->SetMuted(true);
    EXPECT_EQ(TakeWrites(), Mute(true));
    EXPECT_EQ(Window->btMute->text(), "Unmute");
    EXPECT_TRUE(Window->ResponseWindow().Muted());
    Window->Tuning->SetMuted(true);
    EXPECT_TRUE(TakeWrites().empty());

    // And a slider moved by the user is the tuning's at once.
    Window->tbEQ2->setValue(-12);
    EXPECT_EQ(Window->Tuning->AllTenths(), (TBandTenths{60, 12, -45}));
    EXPECT_EQ(TakeWrites(), ThreeBands(6.0f, 1.2f, -4.5f));
}

TEST_F(MainWindowTest, ClosingSendsNothing) {
    Window.reset();
    EXPECT_TRUE(Backend.Writes.empty());
}

} // namespace
} // namespace tonvale
