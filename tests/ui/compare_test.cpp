// Compare A/B in the window: the first switch copies, each slot keeps its
// own edits, the copy entry, what a screen reader is told, and the bytes of
// a switch, band by band as a loaded preset sends them.

#include "main_window_fixture.h"
#include "ui/tuning/compare_actions.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/tuning_model.h"

#include <QAction>

namespace tonvale {
namespace {

using testing::Positions;
using testing::ThreeBands;
using testing::operator+;

class CompareAB : public testing::MainWindowTest {
protected:
    void Switch() { Window->CompareActions->acCompare->trigger(); }
    QString CopyText() const { return Window->CompareActions->acCopySlot->text(); }
    bool BPlays() const { return Window->CompareActions->acCompare->isChecked(); }
};

TEST_F(CompareAB, TheFirstSwitchCopiesThenEachSlotKeepsItsEdits) {
    SetSliderPositions({-30, 20, 0});
    TakeWrites();
    EXPECT_EQ(Window->tbEQ1->accessibleDescription(), "");
    EXPECT_EQ(CopyText(), "Copy A to B");

    Switch(); // B is a copy of A: nothing to send
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_TRUE(BPlays());
    EXPECT_EQ(CopyText(), "Copy B to A");
    for (QSlider* Slider : {Window->tbEQ1, Window->tbEQ2, Window->tbEQ3})
        EXPECT_EQ(Slider->accessibleDescription(), "Setting B playing");

    Window->tbEQ3->setValue(-45); // B's own edit
    TakeWrites();
    Switch();
    EXPECT_EQ(TakeWrites(), ThreeBands(3.0f, -2.0f, 0));
    EXPECT_FALSE(BPlays());
    EXPECT_EQ(SliderPositions(), (Positions{-30, 20, 0}));
    EXPECT_EQ(Window->tbEQ2->accessibleDescription(), "Setting A playing");

    Window->tbEQ1->setValue(0); // A's own edit
    TakeWrites();
    Switch();
    EXPECT_EQ(TakeWrites(), ThreeBands(3.0f, -2.0f, 0) + ThreeBands(3.0f, -2.0f, 4.5f));
    EXPECT_EQ(SliderPositions(), (Positions{-30, 20, -45}));
    Switch();
    EXPECT_EQ(TakeWrites(), ThreeBands(0, -2.0f, 4.5f) + ThreeBands(0, -2.0f, 0));
    EXPECT_EQ(SliderPositions(), (Positions{0, 20, 0}));
}

TEST_F(CompareAB, CopyMakesTheOtherSlotThePlayingOneAndIsAStep) {
    Switch();
    Window->tbEQ2->setValue(-80);
    Window->CompareActions->acCopySlot->trigger();
    EXPECT_TRUE(BPlays()) << "the copy made A play";
    EXPECT_EQ(CopyText(), "Copy B to A");
    EXPECT_EQ(Window->tbEQ1->accessibleDescription(), "Setting B playing");
    TakeWrites();
    Switch();
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(SliderPositions(), (Positions{0, -80, 0}));

    Window->Undo->acUndo->trigger(); // the switch
    Window->Undo->acUndo->trigger(); // the copy: A is 0 dB again
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo 1 kHz slider");
    EXPECT_TRUE(TakeWrites().empty());
    Switch();
    EXPECT_EQ(TakeWrites(), ThreeBands(0, 0, 0));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Switch to A");
}

// Undoing a switch brings back the slot that played and its bands.
TEST_F(CompareAB, UndoingASwitchBringsBackTheSlotThatPlayed) {
    Window->Compare->SetState({ESlot::A, TBandTenths{60, -60, 45}});
    Switch();
    EXPECT_EQ(Window->Tuning->AllTenths(), (TBandTenths{60, -60, 45}));
    TakeWrites();
    Window->Undo->acUndo->trigger();
    EXPECT_FALSE(BPlays());
    EXPECT_EQ(Window->Compare->State().Waiting, (TBandTenths{60, -60, 45}));
    EXPECT_EQ(TakeWrites(),
              ThreeBands(0, -6.0f, 4.5f) + ThreeBands(0, 0, 4.5f) + ThreeBands(0, 0, 0));
    Window->Undo->acRedo->trigger();
    EXPECT_TRUE(BPlays());
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Switch to B");
}

// Copy has a key of its own.
class CompareKeys : public testing::ShownMainWindowTest {};

TEST_F(CompareKeys, CtrlShiftBCopiesThePlayingSettingIntoTheOther) {
    QAction* Copy = Window->CompareActions->acCopySlot;
    EXPECT_EQ(Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    EXPECT_EQ(Copy->shortcut().toString(QKeySequence::NativeText), "Ctrl+Shift+B");
    Window->tbEQ2->setValue(-80);
    testing::PressKey(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window->Compare->State().Waiting, (TBandTenths{0, 80, 0}));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Copy A to B");
}

} // namespace
} // namespace tonvale
