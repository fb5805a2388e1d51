// The response window: opened from the main window's menu beside it, it
// plots what the window's gains send and follows every change, the sweep's
// included, with one repaint for however many changes come before it.

#include "main_window_fixture.h"
#include "ui/response/response_window.h"
#include "ui/tuning/tuning_model.h"

#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <map>

namespace tonvale::testing {
namespace {

constexpr std::array<double, 3> Centres{300.0, 1000.0, 3000.0};

// Where the curve holds a frequency itself.
std::size_t IndexOf(const TResponseCurve& Curve, double Hz) {
    const auto Found = std::find(Curve.Frequencies.begin(), Curve.Frequencies.end(), Hz);
    EXPECT_NE(Found, Curve.Frequencies.end()) << Hz << " Hz is not a point of the curve";
    return std::size_t(Found - Curve.Frequencies.begin());
}

// What the curve reads at the band centres: each band at its own, and the
// cascade, which must be the sum of the bands there.
void ExpectCurveReads(const TResponseWindow& Response, const std::array<double, 3>& Gains) {
    const TResponseCurve& Curve = Response.Curve();
    ASSERT_EQ(Curve.Bands.size(), 3u);
    ASSERT_GE(Curve.Frequencies.size(), 200u);
    EXPECT_EQ(Curve.Frequencies.front(), 20.0);
    EXPECT_NEAR(Curve.Frequencies.back(), 20000.0, 1e-6);
    for (std::size_t B = 0; B < 3; ++B) {
        const std::size_t At = IndexOf(Curve, Centres[B]);
        if (At >= Curve.Frequencies.size())
            return;
        EXPECT_NEAR(Curve.Bands[B][At], Gains[B], 0.05) << "band " << B + 1;
        EXPECT_NEAR(Curve.Cascade[At], Curve.Bands[0][At] + Curve.Bands[1][At] + Curve.Bands[2][At],
                    1e-9)
            << Centres[B] << " Hz";
    }
}

std::array<double, 3> GainsOf(const Positions& P) {
    return {-P[0] / 10.0, -P[1] / 10.0, -P[2] / 10.0};
}

// Paint events of a widget, counted.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& Widget) { Widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        Count += Event->type() == QEvent::Paint;
        return false;
    }
};

using ResponseWindowTest = ShownMainWindowTest;

TEST_F(ResponseWindowTest, MenuEntryOpensItBesideTheMainWindowAndLeavesThatAsItWas) {
    QAction* Show = Window->acShowResponse;
    ASSERT_TRUE(Window->actions().contains(Show));
    EXPECT_EQ(Show->text(), "Show response");
    EXPECT_EQ(Show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    for (const QAction* Other : Window->actions())
        if (Other != Show) {
            EXPECT_NE(Other->shortcut(), Show->shortcut()) << Other->text().toStdString();
        }

    std::map<QWidget*, QRect> Before;
    for (QWidget* Child : Window->findChildren<QWidget*>())
        if (!Child->isWindow())
            Before[Child] = Child->geometry();
    const QRect MainBefore = Window->geometry();
    TResponseWindow* Response = Window->frmResponse;
    EXPECT_FALSE(Response->isVisible());

    PressKey(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Response));
    EXPECT_TRUE(Response->isWindow());
    EXPECT_EQ(Response->windowTitle(), "Response - Tonvale");
    EXPECT_EQ(Window->geometry(), MainBefore);
    for (const auto& [Child, Geometry] : Before)
        EXPECT_EQ(Child->geometry(), Geometry) << Child->objectName().toStdString();
    // Shown again, it stays where the user may have moved it.
    Response->move(Response->pos() + QPoint(5, 7));
    const QPoint Moved = Response->pos();
    Show->trigger();
    EXPECT_EQ(Response->pos(), Moved);

    ASSERT_TRUE(QTest::qWaitForWindowActive(Response));
    QTest::keyClick(Response, Qt::Key_Escape);
    EXPECT_FALSE(Response->isVisible());
    EXPECT_TRUE(Window->isVisible());
}

// With the response window in front, every shortcut of the main window
// works as it does there, one added later too; what it opens is closed.
TEST_F(ResponseWindowTest, TheMainWindowsShortcutsWorkWithTheResponseWindowInFront) {
    TResponseWindow* Response = Window->frmResponse;
    Window->acShowResponse->trigger();
    auto* Later = new QAction(QStringLiteral("Later"), Window.get());
    Later->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    Window->addAction(Later);
    int Tried = 0;
    for (QAction* Action : Window->actions()) {
        if (Action->shortcut().isEmpty() || !Action->isEnabled())
            continue;
        SCOPED_TRACE(Action->text().toStdString());
        Response->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Response));
        QSignalSpy Triggered(Action, &QAction::triggered);
        {
            const DialogAnswer Close([](QWidget& Dialog) { Dialog.close(); });
            QTest::keySequence(Response, Action->shortcut());
        }
        EXPECT_EQ(Triggered.count(), 1);
        ++Tried;
    }
    EXPECT_GE(Tried, 5) << "Ctrl+O, S, L, R and the one added";
}

// The curve of the gains as they are sent, whichever way they were set.
TEST_F(ResponseWindowTest, CurveReadsEachBandsGainAndTheirSum) {
    const Positions Cases[] = {
        {0, 0, 0}, {-60, 60, -45}, {-120, -120, -120}, {120, 0, -120}, {1, -1, -119},
    };
    Window->acShowResponse->trigger();
    for (const Positions& P : Cases) {
        SCOPED_TRACE(::testing::Message() << P[0] << " " << P[1] << " " << P[2]);
        SetSliderPositions(P);
        ExpectCurveReads(*Window->frmResponse, GainsOf(P));
    }
    Window->btFlat->click();
    ExpectCurveReads(*Window->frmResponse, {0, 0, 0});
}

// Every tick moves up to three sliders, each a change of its own; the window
// shows the last and paints once for them.
TEST_F(ResponseWindowTest, FollowsTheSweepWithOneRepaintATick) {
    TResponseWindow* Response = Window->frmResponse;
    Window->acShowResponse->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Response));
    QCoreApplication::processEvents();
    const PaintCount Paints(*Response);
    Window->btMove->click();
    for (int T = 1; T <= 60; ++T) {
        SCOPED_TRACE(T);
        const int Before = Paints.Count;
        Tick();
        ExpectCurveReads(*Response, GainsOf(SliderPositions()));
        QCoreApplication::processEvents();
        EXPECT_EQ(Paints.Count - Before, 1);
    }
}

TEST_F(ResponseWindowTest, HiddenItKeepsUpAllTheSame) {
    Window->tbEQ2->setValue(-75);
    Window->btMute->click();
    Window->acShowResponse->trigger();
    ExpectCurveReads(*Window->frmResponse, {0, 7.5, 0});
    EXPECT_TRUE(Window->frmResponse->Muted());
}

// Muted, a banner across the top of the plot says so; the curve stays as it
// is and is drawn over it.
TEST_F(ResponseWindowTest, MuteShowsABannerAndKeepsTheCurve) {
    TResponseWindow* Response = Window->frmResponse;
    Window->tbEQ1->setValue(-90);
    Window->acShowResponse->trigger();
    const std::vector<double> Unmuted = Response->Curve().Cascade;
    EXPECT_TRUE(Response->MuteBanner().isEmpty());
    Window->btMute->click();
    EXPECT_TRUE(Response->Muted());
    const QRectF Banner = Response->MuteBanner();
    const QRectF Area = Response->PlotArea();
    ASSERT_FALSE(Banner.isEmpty());
    EXPECT_EQ(Banner.top(), Area.top());
    EXPECT_EQ(Banner.width(), Area.width());
    EXPECT_LE(Banner.height(), Area.height() / 4);
    EXPECT_EQ(Response->Curve().Cascade, Unmuted);
    Window->btMute->click();
    EXPECT_FALSE(Response->Muted());
    EXPECT_TRUE(Response->MuteBanner().isEmpty());
}

// At the font sizes a user may pick, every label is whole, apart from the
// others and off the plot, and every band is named.
TEST(ResponseWindowLook, LabelsFitAndKeepApartAtAnyFontSize) {
    QWidget Main;
    TTuningModel Tuning;
    TResponseWindow Response(Main, Tuning);
    for (const int Points : {8, 11, 18, 28}) {
        QFont Font = Response.font();
        Font.setPointSize(Points);
        Response.setFont(Font);
        const QFontMetricsF Metrics(Font);
        for (const QSize Size : {Response.sizeHint(), Response.minimumSizeHint()}) {
            SCOPED_TRACE(::testing::Message() << Points << " pt, " << Size.width() << " wide");
            Response.resize(Size);
            const QRectF Area = Response.PlotArea();
            EXPECT_GT(Area.width(), 10 * Metrics.height());
            EXPECT_GT(Area.height(), 3 * Metrics.height());
            const auto Labels = Response.Labels();
            int Frequencies = 0;
            int Bands = 0;
            for (std::size_t I = 0; I < Labels.size(); ++I) {
                const auto& Label = Labels[I];
                const std::string Text = Label.Text.toStdString();
                EXPECT_TRUE(QRectF(Response.rect()).contains(Label.Rect)) << Text;
                EXPECT_GE(Label.Rect.width(), Metrics.horizontalAdvance(Label.Text)) << Text;
                EXPECT_FALSE(Label.Rect.intersects(Area)) << Text;
                for (std::size_t J = I + 1; J < Labels.size(); ++J)
                    EXPECT_FALSE(Label.Rect.intersects(Labels[J].Rect))
                        << Text << " and " << Labels[J].Text.toStdString();
                Frequencies += Label.Rect.top() >= Area.bottom();
                Bands += Label.Rect.bottom() <= Area.top();
            }
            EXPECT_GE(Frequencies, 3);
            EXPECT_EQ(Bands, 3);
        }
    }
}

// A dark theme's colours: its window and base behind the plot, its text
// colour for the labels, its highlight for the curve.
TEST(ResponseWindowLook, TakesItsColoursFromThePalette) {
    QWidget Main;
    TTuningModel Tuning;
    TResponseWindow Response(Main, Tuning);
    QPalette Dark;
    Dark.setColor(QPalette::Window, QColor(32, 32, 32));
    Dark.setColor(QPalette::Base, QColor(18, 18, 18));
    Dark.setColor(QPalette::Text, QColor(235, 235, 235));
    Dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    Dark.setColor(QPalette::Highlight, QColor(255, 140, 0));
    Response.setPalette(Dark);
    Tuning.SetAllTenths({90, -40, 60});
    Response.resize(Response.sizeHint());
    const QImage Image = Response.grab().toImage();
    const double R = Image.devicePixelRatio();
    const QRectF Area = Response.PlotArea();
    EXPECT_EQ(QColor(Image.pixel(1, 1)), QColor(32, 32, 32));
    EXPECT_EQ(QColor(Image.pixel(int((Area.left() + 2) * R), int((Area.bottom() - 2) * R))),
              QColor(18, 18, 18));
    int Light = 0;
    int Curve = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QColor C(Image.pixel(X, Y));
            Light += C.lightness() > 180 && C.saturation() < 40;
            Curve += C.hue() >= 25 && C.hue() <= 40 && C.saturation() > 100;
        }
    EXPECT_GT(Light, 100) << "the labels are drawn in the text colour";
    EXPECT_GT(Curve, 200) << "the curve is drawn in the highlight's hue";
}

TEST(ResponseWindowPlace, GoesBesideTheMainWindowOnTheScreen) {
    const QRect Free(0, 0, 1920, 1050);
    const QSize Wanted(600, 400);
    const QSize Least(300, 200);
    struct TCase {
        const char* What;
        QRect Main;
        QRect Expected;
    };
    const TCase Cases[] = {
        {"room on the right", {100, 200, 400, 300}, {508, 200, 600, 400}},
        {"right edge exactly", {1000, 200, 312, 300}, {1320, 200, 600, 400}},
        {"narrower on the right", {1200, 200, 312, 300}, {1520, 200, 400, 400}},
        {"room on the left only", {1500, 200, 400, 300}, {892, 200, 600, 400}},
        {"narrower on the left", {400, 200, 1300, 300}, {0, 200, 392, 400}},
        {"below, on neither side", {200, 100, 1600, 300}, {200, 408, 600, 400}},
        {"below, shorter", {200, 100, 1600, 700}, {200, 808, 600, 242}},
        {"no room anywhere", {10, 10, 1900, 1000}, {1320, 10, 600, 400}},
        {"low on the screen", {100, 900, 400, 300}, {508, 650, 600, 400}},
        {"above the screen's top", {100, -50, 400, 300}, {508, 0, 600, 400}},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(PlaceBeside(C.Main, Wanted, Least, Free), C.Expected) << C.What;
    // A screen smaller than the window shows as much of it as it can.
    EXPECT_EQ(PlaceBeside({0, 0, 500, 300}, Wanted, Least, QRect(0, 0, 500, 300)),
              QRect(0, 0, 500, 300));
}

} // namespace
} // namespace tonvale::testing
