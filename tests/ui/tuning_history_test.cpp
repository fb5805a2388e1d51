// Undo and redo as a user meets them: each kind of action one step, taken
// back and done again with the exact bytes on a pseudo-terminal; the menu
// texts; runs that end; the steps kept; redo dropped by a new action.

#include "main_window_fixture.h"
#include "ui/handover/hand_over_client.h"
#include "ui/presets/last_gains.h"
#include "ui/presets/preset_actions.h"
#include "ui/presets/recent_presets.h"
#include "ui/response/fit_panel.h"
#include "ui/response/response_window.h"
#include "ui/tuning/compare_actions.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/gain_box.h"
#include "ui/tuning/gains_dialog.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/tuning_history.h"
#include "ui/tuning/tuning_model.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::Joined;
using testing::PressKey;
using testing::SliderHandleCentre;
using testing::ThreeBands;
using testing::Writes;
using testing::operator+;

// The bands as undo, redo or a preset set them, one after the other from
// From to To: each band that changes sends the three.
Writes BandByBand(TBandTenths From, const TBandTenths& To) {
    Writes Sent;
    for (std::size_t Band = 0; Band < From.size(); ++Band) {
        if (From[Band] == To[Band])
            continue;
        From[Band] = To[Band];
        Sent = Sent + ThreeBands(From[0] / 10.0f, From[1] / 10.0f, From[2] / 10.0f);
    }
    return Sent;
}

void Wheel(QSlider& Slider, int Notches) {
    const QPointF At = Slider.rect().center();
    QWheelEvent Turn(At, Slider.mapToGlobal(At), {}, {0, 120 * Notches}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Slider, &Turn);
}

class UndoOnTheLine : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::DialogAnswer Ok = testing::ConfirmWithOk();
        Window = std::make_unique<TfrmMain>();
        ASSERT_TRUE(Ok.Answered());
        Window->Timer1->stop();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        Window->Tuning->SetAllTenths(Start);
        Window->History->Stack().clear();
        Line.Read(Joined(testing::Startup() + BandByBand({0, 0, 0}, Start)).size());
        ASSERT_EQ(Line.Read(1, 20ms), "");
    }

    // Everything sent until the line has been quiet for a moment.
    ByteString Sent() {
        ByteString All;
        for (ByteString More; !(More = Line.Read(1, 50ms)).empty();)
            All += More + Line.ReadAvailable();
        return All;
    }
    testing::Positions SliderPositions() const {
        return {Window->tbEQ1->value(), Window->tbEQ2->value(), Window->tbEQ3->value()};
    }
    QString UndoText() const { return Window->Undo->acUndo->text(); }
    QString RedoText() const { return Window->Undo->acRedo->text(); }

    const TBandTenths Start{30, -20, 0};
    const testing::UsEnglishLocale Locale;
    testing::PtyPair Line;
    const testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(UndoOnTheLine, EachActionIsOneStepUndoneAndRedoneBandByBand) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Preset = Folder.filePath(QStringLiteral("living-room.txt"));
    QFile File(Preset);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("Filter 1: ON PK Fc 300 Hz Gain -4.0 dB Q 1.41\n"
               "Filter 3: ON PK Fc 3000 Hz Gain 2.5 dB Q 1.41\n");
    File.close();

    struct TCase {
        const char* Step;
        std::function<void(TfrmMain&)> Act;
    };
    const TCase Cases[] = {
        {"1 kHz slider",
         [](TfrmMain& W) {
             const QPoint From = SliderHandleCentre(*W.tbEQ2);
             QTest::mousePress(W.tbEQ2, Qt::LeftButton, {}, From);
             for (const int Dy : {-6, -12, -20})
                 QTest::mouseMove(W.tbEQ2, From + QPoint(0, Dy));
             QTest::mouseRelease(W.tbEQ2, Qt::LeftButton, {}, From + QPoint(0, -20));
         }},
        {"3 kHz slider",
         [](TfrmMain& W) {
             W.tbEQ3->setFocus(Qt::TabFocusReason);
             for (int I = 0; I < 4; ++I)
                 PressKey(Qt::Key_Up);
             PressKey(Qt::Key_PageDown);
         }},
        {"300 Hz slider",
         [](TfrmMain& W) {
             Wheel(*W.tbEQ1, 1);
             Wheel(*W.tbEQ1, 2);
         }},
        {"1 kHz to 0 dB",
         [](TfrmMain& W) {
             QTest::mouseDClick(W.tbEQ2, Qt::LeftButton, {}, SliderHandleCentre(*W.tbEQ2));
         }},
        {"Flat", [](TfrmMain& W) { W.btFlat->click(); }},
        {"Load preset living-room.txt",
         [&Preset](TfrmMain& W) { ASSERT_TRUE(W.Presets->LoadPreset(Preset)); }},
        {"Switch to B",
         [](TfrmMain& W) {
             W.Compare->SetState({ESlot::A, TBandTenths{-40, 0, 25}});
             W.CompareActions->acCompare->trigger();
         }},
        {"Sweep",
         [](TfrmMain& W) {
             W.btMove->click();
             for (int I = 0; I < 5; ++I)
                 W.Timer1Timer(W.Timer1);
             W.btMove->click();
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Step);
        Window->Compare->SetState({});
        Window->Tuning->SetAllTenths(Start);
        Window->History->Stack().clear();
        Sent();
        EXPECT_EQ(UndoText(), "Undo");
        EXPECT_FALSE(Window->Undo->acUndo->isEnabled());

        Case.Act(*Window);
        const TBandTenths After = Window->Tuning->AllTenths();
        ASSERT_NE(After, Start);
        Sent();
        EXPECT_EQ(Window->History->Stack().count(), 1);
        EXPECT_EQ(UndoText(), QStringLiteral("Undo %1").arg(Case.Step));
        EXPECT_EQ(RedoText(), "Redo");
        EXPECT_FALSE(Window->Undo->acRedo->isEnabled());

        Window->Undo->acUndo->trigger();
        EXPECT_EQ(Sent(), Joined(BandByBand(After, Start)));
        EXPECT_EQ(Window->Tuning->AllTenths(), Start);
        EXPECT_EQ(SliderPositions(), (testing::Positions{-30, 20, 0}));
        EXPECT_EQ(RedoText(), QStringLiteral("Redo %1").arg(Case.Step));
        EXPECT_FALSE(Window->Undo->acUndo->isEnabled());

        Window->Undo->acRedo->trigger();
        EXPECT_EQ(Sent(), Joined(BandByBand(Start, After)));
        EXPECT_EQ(Window->Tuning->AllTenths(), After);
    }
}

TEST_F(UndoOnTheLine, KeysAreTheSameOnEverySystem) {
    PressKey(Qt::Key_Up); // not on a slider: the window has the focus
    Window->tbEQ1->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Up);
    Window->btFlat->click();
    Window->tbEQ1->setFocus(Qt::TabFocusReason);
    const TBandTenths Flat{0, 0, 0};
    const TBandTenths Up{31, -20, 0};
    Sent();
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Sent(), Joined(BandByBand(Flat, Up)));
    PressKey(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Sent(), Joined(BandByBand(Up, Flat)));
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    PressKey(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Sent(), Joined(BandByBand(Flat, Up) + BandByBand(Up, Flat)));
}

// A step that changes nothing is not kept, and sends nothing when undone:
// a run that came back where it began, Flat at 0 dB.
TEST_F(UndoOnTheLine, NothingChangedIsNoStep) {
    Window->tbEQ2->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Down);
    Window->btFlat->click();
    Window->btFlat->click();
    EXPECT_EQ(Window->History->Stack().count(), 1);
    EXPECT_EQ(UndoText(), "Undo Flat");
    Sent();
    Window->Undo->acUndo->trigger();
    EXPECT_EQ(Sent(), Joined(BandByBand({0, 0, 0}, Start)));
    EXPECT_FALSE(Window->Undo->acUndo->isEnabled());
    Window->Undo->acUndo->trigger();
    EXPECT_EQ(Sent(), "");
}

// ---- Runs, the steps kept, and redo -----------------------------------

class UndoRuns : public testing::ShownMainWindowTest {
protected:
    void SetUp() override {
        ShownMainWindowTest::SetUp();
        Window->History->SetClock([this] { return Now; });
    }
    int Steps() const { return Window->History->Stack().index(); }
    std::int64_t Now = 0;
};

TEST_F(UndoRuns, ARunEndsWithAPauseAnotherControlOrAnotherKind) {
    QSlider* Slider = Window->tbEQ1;
    Slider->setFocus(Qt::TabFocusReason);
    const auto Press = [this](std::int64_t Later) {
        Now += Later;
        PressKey(Qt::Key_Up);
    };
    Press(0);
    Press(999); // within a second of the last press: the same step
    Press(999);
    EXPECT_EQ(Steps(), 1);
    Press(1000); // a second without a press
    EXPECT_EQ(Steps(), 2);
    Wheel(*Slider, 1); // another kind; a page at most

    EXPECT_EQ(Steps(), 3);
    Press(1);
    EXPECT_EQ(Steps(), 4);
    Window->btMute->setFocus(Qt::TabFocusReason); // another control
    Slider->setFocus(Qt::TabFocusReason);
    Press(1);
    EXPECT_EQ(Steps(), 5);
    Window->tbEQ2->setFocus(Qt::TabFocusReason);
    Press(1);
    EXPECT_EQ(Steps(), 6);
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo 1 kHz slider");

    EXPECT_EQ(SliderPositions(), (testing::Positions{-8, -1, 0}));
    for (const testing::Positions& Back : {testing::Positions{-8, 0, 0},
                                           {-7, 0, 0},
                                           {-6, 0, 0},
                                           {-4, 0, 0},
                                           {-3, 0, 0},
                                           {0, 0, 0}}) {
        Window->Undo->acUndo->trigger();
        EXPECT_EQ(SliderPositions(), Back);
    }
}

TEST_F(UndoRuns, KeepsTheLatestStepsAndDropsRedoOnANewAction) {
    const int Kept = TTuningHistory::KeptSteps;
    ASSERT_GE(Kept, 100);
    Window->tbEQ1->setFocus(Qt::TabFocusReason);
    // Up, Up, Down, ...: every press a step of its own, a second apart.
    for (int I = 0; I < Kept + 10; ++I) {
        Now += 1000;
        PressKey(I % 3 == 2 ? Qt::Key_Down : Qt::Key_Up);
    }
    EXPECT_EQ(Window->History->Stack().count(), Kept);
    while (Window->Undo->acUndo->isEnabled())
        Window->Undo->acUndo->trigger();
    // The ten oldest steps stay done: seven up, three down.
    EXPECT_EQ(Window->tbEQ1->value(), -4);

    Window->Undo->acRedo->trigger();
    EXPECT_EQ(Window->tbEQ1->value(), -5);
    Window->btFlat->click();
    EXPECT_FALSE(Window->Undo->acRedo->isEnabled());
    EXPECT_EQ(Window->Undo->acRedo->text(), "Redo");
    Window->Undo->acUndo->trigger();
    EXPECT_EQ(Window->tbEQ1->value(), -5);
}

// Undo or redo during a drag whose release has not come (or never will,
// when the window lost the mouse): undo takes the drag so far back, not the
// step before it; redo does nothing, since the drag is the newest step.
TEST_F(UndoRuns, UndoOrRedoDuringADragTakesTheDragAsTheNewestStep) {
    struct TCase {
        const char* What;
        bool UndoBefore; // the key press undone before the drag
        QAction* const THistoryActions::*Pressed;
        int Eq1, Eq2; // positions afterwards; Eq2 < 0: where the drag left it
        const char* RedoText;
    };
    const TCase Cases[] = {
        {"undo", false, &THistoryActions::acUndo, -1, 0, "Redo 1 kHz slider"},
        {"redo", true, &THistoryActions::acRedo, 0, -1, "Redo"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Window->Tuning->SetAllTenths({0, 0, 0});
        Window->History->Stack().clear();
        Window->tbEQ1->setFocus(Qt::TabFocusReason);
        Now += 1000;
        PressKey(Qt::Key_Up);
        if (Case.UndoBefore)
            Window->Undo->acUndo->trigger();
        const QPoint From = SliderHandleCentre(*Window->tbEQ2);
        QTest::mousePress(Window->tbEQ2, Qt::LeftButton, {}, From);
        for (const int Dy : {-6, -12, -20})
            QTest::mouseMove(Window->tbEQ2, From + QPoint(0, Dy));
        const int Dragged = Window->tbEQ2->value();
        ASSERT_NE(Dragged, 0);
        (Window->Undo->*Case.Pressed)->trigger();
        EXPECT_EQ(SliderPositions(),
                  (testing::Positions{Case.Eq1, Case.Eq2 < 0 ? Dragged : Case.Eq2, 0}));
        EXPECT_EQ(Window->Undo->acRedo->text(), Case.RedoText);
        QTest::mouseRelease(Window->tbEQ2, Qt::LeftButton, {}, From + QPoint(0, -20));
    }
}

// The sweep runs on while Ctrl+Z is pressed: it stops first, and its step
// is the one undone.
TEST_F(UndoRuns, UndoDuringTheSweepStopsItAndTakesItBack) {
    Window->btMove->click();
    Tick(3);
    Window->tbEQ2->setValue(50); // absorbed: the sweep moves it back anyway
    Tick();
    ASSERT_NE(SliderPositions(), (testing::Positions{0, 0, 0}));
    Window->Undo->acUndo->trigger();
    EXPECT_EQ(Window->btMove->text(), "Move It !");
    EXPECT_EQ(SliderPositions(), (testing::Positions{0, 0, 0}));
    EXPECT_EQ(Window->Undo->acRedo->text(), "Redo Sweep");
}

// Whatever sets the gains from outside the sliders stops a running sweep
// first and is a step of its own: the sweep moves nothing over it, and one
// undo takes it back to where the sweep stopped.
TEST_F(UndoRuns, AChangeFromOutsideStopsTheSweepAndIsAStepOfItsOwn) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const TBandTenths Kept{-45, 70, 15};
    const auto Written = [&](const QString& Path) {
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(FormatPreset(Kept)) > 0);
        return Path;
    };
    const QString Preset = Written(Folder.filePath(QStringLiteral("kept.txt")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(LastGainsPath()).absolutePath()));
    Written(LastGainsPath());

    // Each does what its step is named for and gives the gains it means.
    struct TCase {
        QString Step;
        std::function<TBandTenths(TfrmMain&)> Act;
    };
    const TCase Cases[] = {
        {"Load preset kept.txt",
         [&](TfrmMain& W) {
             W.Presets->LoadPreset(Preset);
             return Kept;
         }},
        {"Load preset kept.txt",
         [&](TfrmMain& W) {
             RememberRecentPreset(Preset);
             W.Recent->Refresh();
             W.Recent->Entries().value(0)->trigger();
             QCoreApplication::processEvents(); // the entry opens once the menu is done
             return Kept;
         }},
        {"Restore last gains",
         [&](TfrmMain& W) {
             W.LastGains->acRestore->trigger();
             return Kept;
         }},
        {"Set gains",
         [&](TfrmMain& W) {
             const testing::DialogAnswer Typed([](QWidget& Dialog) {
                 auto& Gains = static_cast<TGainsDialog&>(Dialog);
                 Gains.Boxes[0]->SetText(QStringLiteral("-4.5"));
                 Gains.Boxes[1]->SetText(QStringLiteral("7"));
                 Gains.Boxes[2]->SetText(QStringLiteral("1.5 dB"));
                 Gains.accept();
             });
             W.acSetGains->trigger();
             return Kept;
         }},
        {"Hand-over",
         [&](TfrmMain&) {
             // The second start's end, as tonvale --preset kept.txt runs it.
             // It asks for the device that COM1 leads to.
             const auto Found = IdentifyComPort(1);
             EXPECT_TRUE(Found.has_value());
             THandOver HandOver;
             HandOver.Device = Found ? HandOverDevice(*Found) : QString();
             HandOver.Request = EHandOverRequest::Gains;
             HandOver.Gains = Kept;
             std::atomic<bool> Done = false, Took = false;
             std::thread Second([&] {
                 THandOverClient Client;
                 Took = Client.Connect(HandOver.Device) && Client.Send(HandOver).Ok();
                 Done = true;
             });
             EXPECT_TRUE(QTest::qWaitFor([&] { return Done.load(); }, 10000));
             Second.join();
             EXPECT_TRUE(Took);
             return Kept;
         }},
        {"Import and fit headphone_correction.txt",
         [](TfrmMain& W) {
             EXPECT_TRUE(W.Presets->ImportFit(
                 QStringLiteral(TONVALE_FIT_FILES "/headphone_correction.txt")));
             const TBandTenths Fitted = W.ResponseWindow().PreviewTenths();
             W.ResponseWindow().FitPanel().btApply->click();
             return Fitted;
         }},
        {"Switch to B",
         [&](TfrmMain& W) {
             W.Compare->SetState({ESlot::A, Kept});
             W.CompareActions->acCompare->trigger();
             return Kept;
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Step.toStdString());
        Window->History->Stack().clear();
        Window->Tuning->SetAllTenths({0, 0, 0});
        Window->btMove->click();
        Window->Timer1->stop(); // the test steps the sweep itself
        Tick(40);
        const TBandTenths Swept = Window->Tuning->AllTenths();
        const TBandTenths Meant = Case.Act(*Window);
        EXPECT_EQ(Window->btMove->text(), "Move It !");
        Tick(5); // a tick does nothing once the sweep has stopped
        EXPECT_EQ(Window->Tuning->AllTenths(), Meant);
        EXPECT_EQ(Window->Undo->acUndo->text(), "Undo " + Case.Step);
        Window->Undo->acUndo->trigger();
        EXPECT_EQ(Window->Tuning->AllTenths(), Swept);
        EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Sweep");
        Window->Compare->SetState({});
        Window->ResponseWindow().hide();
    }
}

// Flat is no change from outside: inside the sweep it is part of its step,
// and the next tick moves the bands back.
TEST_F(UndoRuns, FlatDuringTheSweepIsPartOfIt) {
    Window->btMove->click();
    Tick(20);
    Window->btFlat->click();
    EXPECT_EQ(Window->Tuning->AllTenths(), (TBandTenths{0, 0, 0}));
    EXPECT_EQ(Window->btMove->text(), "Stop");
    Tick();
    EXPECT_NE(Window->Tuning->AllTenths(), (TBandTenths{0, 0, 0}));
    Window->btMove->click();
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Sweep");
    Window->Undo->acUndo->trigger();
    EXPECT_EQ(Window->Tuning->AllTenths(), (TBandTenths{0, 0, 0}));
    EXPECT_FALSE(Window->Undo->acUndo->isEnabled());
}

// Mute and Reset change nothing the sliders show: no steps.
TEST_F(UndoRuns, MuteAndResetAreNoSteps) {
    Window->btMute->click();
    Window->btReset->click();
    Window->btMute->click();
    EXPECT_EQ(Window->History->Stack().count(), 0);
}

} // namespace
} // namespace tonvale
