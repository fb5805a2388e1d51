// The main window as the user sees and handles it: layout, fonts, resizing,
// the sliders' sense under every kind of input, and keyboard use.

#include "main_window_fixture.h"
#include "nothing_cut.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include <vector>

namespace tonvale {
namespace {

using testing::PressKey;

// Drives the shown main window with keys, wheel and mouse and checks what the user then sees:
// geometry, captions, slider pixels and the writes that follow. The slider tests share one sign
// rule: a position is the gain in tenths of a decibel with its sign turned, so -120 is drawn at
// the top and labelled 12.0dB. ChangedEnds and ThumbY tie that number to the picture, so a slider
// whose value and thumb went opposite ways would fail. The table-driven key and wheel tests set
// the slider to 0 before each input, because a step is relative to where it starts.
class MainWindowViewTest : public testing::ShownMainWindowTest {
protected:
    // How much of the slider's top and bottom quarters look different at
    // Position than at the middle position: the thumb's trace.
    static std::pair<int, int> ChangedEnds(QSlider& Slider, int Position) {
        // The slider really moves while it is being pictured, so its old value is put back before
        // the counting starts.
        const int Saved = Slider.value();
        Slider.setValue(0);
        const QImage Middle = Slider.grab().toImage();
        Slider.setValue(Position);
        const QImage Moved = Slider.grab().toImage();
        Slider.setValue(Saved);
        // Sizes come from the grabbed image, which is in device pixels and can be larger than the
        // widget. At a height of 150 a quarter is 37 rows: 0 to 36 at the top and 113 to 149 at
        // the bottom.
        const int Quarter = Middle.height() / 4;
        int Top = 0;
        int Bottom = 0;
        for (int Y = 0; Y < Quarter; ++Y)
            for (int X = 0; X < Middle.width(); ++X) {
                Top += Middle.pixel(X, Y) != Moved.pixel(X, Y);
                const int Low = Middle.height() - 1 - Y;
                Bottom += Middle.pixel(X, Low) != Moved.pixel(X, Low);
            }
        return {Top, Bottom};
    }

    // The vertical centre of the thumb as the slider draws it.
    static int ThumbY(const QSlider& Slider) { return testing::SliderHandleCentre(Slider).y(); }
};

TEST_F(MainWindowViewTest, KeepsItsLayoutInPixels) {
    EXPECT_EQ(Window->objectName(), "frmMain");
    EXPECT_EQ(Window->windowTitle(), "Tonvale");
    EXPECT_EQ(Window->size(), QSize(365, 245));
    // Caption is null for the sliders, which have no text to compare.
    struct TPlace {
        QWidget* Control;
        QRect Expected;
        const char* Caption;
    };
    const TPlace Places[] = {
        {Window->btReset, {8, 8, 75, 25}, "Reset"},
        {Window->btMute, {89, 8, 75, 25}, "Mute"},
        {Window->btMove, {201, 8, 75, 25}, "Move It !"},
        {Window->btFlat, {282, 8, 75, 25}, "Flat"},
        {Window->tbEQ1, {104, 65, 22, 150}, nullptr},
        {Window->tbEQ2, {166, 65, 22, 150}, nullptr},
        {Window->tbEQ3, {229, 65, 22, 150}, nullptr},
        {Window->lbEQ1, {100, 216, 33, 13}, "0,0 dB"},
        {Window->lbEQ2, {162, 216, 33, 13}, "0,0 dB"},
        {Window->lbEQ3, {225, 216, 33, 13}, "0,0 dB"},
        {Window->lbHd1, {104, 46, 30, 13}, "300Hz"},
        {Window->lbHd2, {166, 46, 23, 13}, "1kHz"},
        {Window->lbHd3, {229, 46, 23, 13}, "3kHz"},
    };
    for (const TPlace& Place : Places) {
        SCOPED_TRACE(Place.Control->objectName().toStdString());
        EXPECT_EQ(Place.Control->geometry().topLeft(), Place.Expected.topLeft());
        // Labels are held to their position only, since their size may follow the font; buttons
        // and sliders must match in size too.
        if (qobject_cast<QLabel*>(Place.Control) == nullptr) {
            EXPECT_EQ(Place.Control->size(), Place.Expected.size());
        }
        // Reading the "text" property serves buttons and labels alike without a cast.
        if (Place.Caption != nullptr) {
            EXPECT_EQ(Place.Control->property("text").toString(), Place.Caption);
        }
    }
    // Gain labels grow for wider fonts but never into their neighbours.
    EXPECT_LT(Window->lbEQ1->geometry().right(), Window->lbEQ2->x());
    // right() is the last column inside the rectangle, so labels may touch but not overlap: from x
    // 162 this one can be 63 wide, ending at 224, before it reaches lbEQ3 at 225.
    EXPECT_LT(Window->lbEQ2->geometry().right(), Window->lbEQ3->x());
    EXPECT_LT(Window->lbEQ3->geometry().right(), Window->width());
    for (const QSlider* Slider : {Window->tbEQ1, Window->tbEQ2, Window->tbEQ3}) {
        EXPECT_EQ(Slider->orientation(), Qt::Vertical);
        EXPECT_EQ(Slider->minimum(), -120);
        EXPECT_EQ(Slider->maximum(), 120);
        // One step is 0.1 dB and one page 0.2 dB; the keyboard and mouse tests below count on
        // both.
        EXPECT_EQ(Slider->singleStep(), 1);
        EXPECT_EQ(Slider->pageStep(), 2);
        EXPECT_EQ(Slider->tickPosition(), QSlider::NoTicks);
    }
}

TEST_F(MainWindowViewTest, UsesTahomaOrTheDesktopSansSerif) {
    const QFont Font = Window->font();
    // pixelSize() is -1 for a font set in points, so this also holds the window to a size in
    // pixels.
    EXPECT_EQ(Font.pixelSize(), 11);
    const QString Expected = QFontDatabase::hasFamily("Tahoma")
                                 ? QStringLiteral("Tahoma")
                                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(Font.family(), Expected);
}

TEST_F(MainWindowViewTest, NoCaptionOrGainIsCutOff) {
    // Covers captions that are not showing now, such as "Unmute" and "Stop", without pressing a
    // button.
    testing::ExpectNothingCut(*Window);
}

TEST_F(MainWindowViewTest, MoveAndFlatKeepTheirDistanceFromTheRightEdge) {
    // The window grows first and then shrinks below its opening width, so both directions are
    // covered.
    for (const int Width : {600, 365, 300}) {
        SCOPED_TRACE(Width);
        Window->resize(Width, 245);
        // right() is inclusive, hence the extra 1: at width 365 the button spans 201 to 275, and
        // 365 - 275 - 1 = 89.
        EXPECT_EQ(Width - Window->btMove->geometry().right() - 1, 89);
        EXPECT_EQ(Width - Window->btFlat->geometry().right() - 1, 8);
        EXPECT_EQ(Window->btMove->y(), 8);
        EXPECT_EQ(Window->btReset->pos(), QPoint(8, 8));
        EXPECT_EQ(Window->tbEQ3->pos(), QPoint(229, 65));
    }
}

TEST_F(MainWindowViewTest, OpensCentredOnTheDesktop) {
    const QPoint Centre = Window->screen()->availableGeometry().center();
    const QPoint Offset = Window->geometry().center() - Centre;
    // The length adds both axes, so an offset of (1, 1) from rounding passes and (2, 1) does not.
    EXPECT_LE(Offset.manhattanLength(), 2);
}

// Position -120 is the top end: the thumb is drawn at the top for full gain
// and at the bottom for full cut.
TEST_F(MainWindowViewTest, TheTopEndIsFullGain) {
    QSlider& Slider = *Window->tbEQ1;
    // The zero at the far end holds only if the thumb's middle position lies outside both
    // quarters; otherwise its leaving the middle would count there as well.
    const auto [TopAtMax, BottomAtMax] = ChangedEnds(Slider, -120);
    EXPECT_GT(TopAtMax, 0);
    EXPECT_EQ(BottomAtMax, 0);
    const auto [TopAtMin, BottomAtMin] = ChangedEnds(Slider, 120);
    EXPECT_EQ(TopAtMin, 0);
    EXPECT_GT(BottomAtMin, 0);
    Slider.setValue(-120);
    EXPECT_EQ(Window->lbEQ1->text(), "12.0dB");
    Slider.setValue(120);
    EXPECT_EQ(Window->lbEQ1->text(), "-12.0dB");
}

TEST_F(MainWindowViewTest, KeysMoveTheThumbTheWayTheyPoint) {
    struct TCase {
        Qt::Key Key;
        int Position;
    };
    const TCase Cases[] = {
        {Qt::Key_Up, -1},      {Qt::Key_Down, 1},    {Qt::Key_PageUp, -2},
        {Qt::Key_PageDown, 2}, {Qt::Key_Home, -120}, {Qt::Key_End, 120},
    };
    Window->tbEQ2->setFocus(Qt::TabFocusReason);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(QKeySequence(Case.Key).toString().toStdString());
        // The reset comes before the thumb is measured and before TakeWrites, so that neither the
        // old position nor the write of the reset is taken for the key's effect.
        Window->tbEQ2->setValue(0);
        const int ThumbBefore = ThumbY(*Window->tbEQ2);
        TakeWrites();
        PressKey(Case.Key);
        EXPECT_EQ(Window->tbEQ2->value(), Case.Position);
        // Y grows downwards, so a smaller y is a higher thumb. A step can be less than a pixel, so
        // for downward keys it is enough that the thumb did not rise.
        EXPECT_EQ(ThumbY(*Window->tbEQ2) < ThumbBefore, Case.Position < 0);
        // Up gives position -1 and so a gain of 0.1 in the middle band, while the outer two stay
        // 0.
        EXPECT_EQ(TakeWrites(), testing::ThreeBands(0, -Case.Position / 10.0f, 0));
    }
}

TEST_F(MainWindowViewTest, TheWheelMovesTheThumbTheWayItTurns) {
    QSlider& Slider = *Window->tbEQ3;
    const QPoint At = Slider.rect().center();
    for (const int Delta : {120, -120}) {
        SCOPED_TRACE(Delta);
        Slider.setValue(0);
        // An angle delta of 120 is one notch of a common wheel; the pixel delta is left empty.
        QWheelEvent Wheel(At, Slider.mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Slider, &Wheel);
        // Wheel up moves the thumb up, towards more gain.
        EXPECT_EQ(Slider.value() < 0, Delta > 0);
        // Without this, a slider that ignored the downward turn would pass, since 0 is not below 0
        // either.
        EXPECT_NE(Slider.value(), 0);
    }
}

TEST_F(MainWindowViewTest, MouseClicksAndDragsGoTheWayTheThumbLooks) {
    QSlider& Slider = *Window->tbEQ1;
    const QPoint Centre(Slider.width() / 2, ThumbY(Slider));
    // A click on the groove above the thumb pages up.
    QTest::mouseClick(&Slider, Qt::LeftButton, {}, QPoint(Centre.x(), 4));
    EXPECT_EQ(Slider.value(), -2);
    // Paging down from -2 by the page step of 2 lands on 0 again, which is where the drag starts.
    QTest::mouseClick(&Slider, Qt::LeftButton, {}, QPoint(Centre.x(), Slider.height() - 4));
    EXPECT_EQ(Slider.value(), 0);
    // Dragging the thumb upwards raises the gain.
    const QPoint Grip(Slider.width() / 2, ThumbY(Slider));
    // The press must hit the thumb itself, because on the groove it would page instead of starting
    // a drag.
    QTest::mousePress(&Slider, Qt::LeftButton, {}, Grip);
    QTest::mouseMove(&Slider, Grip - QPoint(0, 30));
    QTest::mouseRelease(&Slider, Qt::LeftButton, {}, Grip - QPoint(0, 30));
    // The exact value depends on the style's thumb size. The 240 steps share at most 150 pixels,
    // so 30 pixels are at least 48 steps and the bound leaves ample room.
    EXPECT_LT(Slider.value(), -10);
    EXPECT_EQ(Window->lbEQ1->text(),
              QString::asprintf("%.1fdB", static_cast<double>(-Slider.value() / 10.0f)));
}

// Tab walks the controls in their order, Space presses a button and the arrow
// keys move the focused slider.
TEST_F(MainWindowViewTest, RunsFromTheKeyboard) {
    // Reset stands at both ends of the list to check that Tab wraps round after the last slider.
    const std::vector<QWidget*> Order{Window->btReset, Window->btMute, Window->btMove,
                                      Window->btFlat,  Window->tbEQ1,  Window->tbEQ2,
                                      Window->tbEQ3,   Window->btReset};
    ASSERT_EQ(QApplication::focusWidget(), Order[0]);
    for (std::size_t I = 1; I < Order.size(); ++I) {
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Order[I]) << "after " << I << " Tab presses";
    }
    // The walk ended on Reset, so one Tab reaches Mute; the three further down pass Move and Flat
    // to the first slider.
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Space);
    EXPECT_EQ(Window->btMute->text(), "Unmute");
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Up);
    PressKey(Qt::Key_Up);
    EXPECT_EQ(Window->tbEQ1->value(), -2);
    EXPECT_EQ(Window->lbEQ1->text(), "0.2dB");
    // One step back from the first slider is Flat, and Space on it returns the slider to 0.
    PressKey(Qt::Key_Backtab);
    PressKey(Qt::Key_Space);
    EXPECT_EQ(Window->tbEQ1->value(), 0);
}

} // namespace
} // namespace tonvale
