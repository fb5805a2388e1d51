// The response window: opened from the main window's menu beside it, it
// plots what the window's gains send and follows every change, the sweep's
// included, with one repaint for however many changes come before it; under
// the plot, the cascade's peak, the clip warning and the slot playing, and
// a measurement of the board over the predicted curve.

#include "dsp/equalizer_coeffs.h"
#include "dsp/response.h"
#include "main_window_fixture.h"
#include "ui/response/fit_panel.h"
#include "ui/response/headroom_strip.h"
#include "ui/response/measured_panel.h"
#include "ui/response/response_window.h"
#include "ui/tuning/compare_actions.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/tuning_model.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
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

// Paint events of a widget, counted, and what they painted.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& Widget) { Widget.installEventFilter(this); }
    int Count = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            ++Count;
            Painted += static_cast<QPaintEvent*>(Event)->region();
        }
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
        if (Child->window() == Window.get())
            Before[Child] = Child->geometry();
    const QRect MainBefore = Window->geometry();
    // Nothing of it is built before it is asked for.
    EXPECT_TRUE(Window->findChildren<TResponseWindow*>().isEmpty());

    PressKey(Qt::Key_R, Qt::ControlModifier);
    TResponseWindow* Response = Window->findChild<TResponseWindow*>();
    ASSERT_NE(Response, nullptr);
    EXPECT_EQ(Response, &Window->ResponseWindow());
    EXPECT_TRUE(Response->findChildren<TFitPanel*>().isEmpty()) << "built with the first preview";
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
    TResponseWindow* Response = &Window->ResponseWindow();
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
        ExpectCurveReads(Window->ResponseWindow(), GainsOf(P));
    }
    Window->btFlat->click();
    ExpectCurveReads(Window->ResponseWindow(), {0, 0, 0});
}

// Every tick moves up to three sliders, each a change of its own; the window
// shows the last and paints once for them, the plot alone, and what it
// then shows is what a whole repaint draws, mute banner and all.
TEST_F(ResponseWindowTest, FollowsTheSweepWithOneRepaintOfThePlotATick) {
    TResponseWindow* Response = &Window->ResponseWindow();
    Window->acShowResponse->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Response));
    QCoreApplication::processEvents();
    const PaintCount Paints(*Response);
    Window->btMove->click();
    for (int T = 1; T <= 60; ++T) {
        SCOPED_TRACE(T);
        const int Before = Paints.Count;
        Tick();
        if (T == 30)
            Window->btMute->click();
        ExpectCurveReads(*Response, GainsOf(SliderPositions()));
        QCoreApplication::processEvents();
        EXPECT_EQ(Paints.Count - Before, 1);
    }
    EXPECT_TRUE((Paints.Painted - Response->PlotArea().toAlignedRect()).isEmpty());
    // The sweep's own timer may have moved the bands since: stopped, and
    // its last change painted.
    Window->btMove->click();
    QCoreApplication::processEvents();
    const QImage Shown = Response->screen()->grabWindow(Response->winId()).toImage();
    const QImage Whole = Response->grab().toImage();
    ASSERT_EQ(Shown.size(), Whole.size());
    EXPECT_EQ(Shown.convertToFormat(QImage::Format_RGB32),
              Whole.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ResponseWindowTest, HiddenItKeepsUpAllTheSame) {
    Window->tbEQ2->setValue(-75);
    Window->btMute->click();
    Window->acShowResponse->trigger();
    ExpectCurveReads(Window->ResponseWindow(), {0, 7.5, 0});
    EXPECT_TRUE(Window->ResponseWindow().Muted());
}

// Muted, a banner across the top of the plot says so; the curve stays as it
// is and is drawn over it.
TEST_F(ResponseWindowTest, MuteShowsABannerAndKeepsTheCurve) {
    TResponseWindow* Response = &Window->ResponseWindow();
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
    const TCompareSlots Compare(Tuning, nullptr);
    TResponseWindow Response(Main, Tuning, Compare);
    Response.show(); // so that each resize places the strip at once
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
            // The strip under the plot, clear of the frequencies.
            const QRect Strip = Response.pnHeadroom->geometry();
            EXPECT_TRUE(Response.rect().contains(Strip));
            EXPECT_GE(Strip.top(), Area.bottom() + 1.5 * Metrics.height());
        }
    }
}

// A dark theme's colours: its window and base behind the plot, its text
// colour for the labels, its highlight for the curve.
TEST(ResponseWindowLook, TakesItsColoursFromThePalette) {
    QWidget Main;
    TTuningModel Tuning;
    const TCompareSlots Compare(Tuning, nullptr);
    TResponseWindow Response(Main, Tuning, Compare);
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

// What a screen reader reads of a label: its text, and whether it is shown.
std::string Spoken(QLabel* Label) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Label);
    if (!Interface)
        return "(no interface)";
    return Interface->state().invisible ? "" : Interface->text(QAccessible::Name).toStdString();
}

// The peak under the plot and marked on it, from the same records as the
// curve; above 6.0 dB as shown, a warning that the codec may clip. The
// figures are those of reference/peak_cases.inc.
TEST_F(ResponseWindowTest, ShowsThePeakAndWarnsAboveSixDb) {
    struct TCase {
        Positions Sliders;
        const char* Peak;
        bool Warning;
    };
    const TCase Cases[] = {
        {{0, 0, 0}, "peak 0.0 dB", false},
        {{-60, 0, 0}, "peak +6.0 dB at 300 Hz", false},
        {{0, -61, 0}, "peak +6.1 dB at 1.0 kHz", true},
        {{-120, -120, -120}, "peak +17.4 dB at 1.0 kHz", true},
        {{0, -100, -120}, "peak +14.1 dB at 2.8 kHz", true},
        {{120, 120, 120}, "peak -0.1 dB at 20.0 kHz", false},
    };
    TResponseWindow* Response = &Window->ResponseWindow();
    THeadroomStrip* Strip = Response->pnHeadroom;
    Window->acShowResponse->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Response));
    const std::string Warning =
        "The board has no preamp: a boost this large may clip at the codec.";
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Peak);
        SetSliderPositions(C.Sliders);
        QCoreApplication::processEvents();
        EXPECT_EQ(Strip->lbPeak->text().toStdString(), C.Peak);
        EXPECT_EQ(Spoken(Strip->lbPeak), C.Peak);
        EXPECT_EQ(Strip->lbClipWarning->isVisible(), C.Warning);
        EXPECT_EQ(Spoken(Strip->lbClipWarning), C.Warning ? Warning : "");
        EXPECT_EQ(Strip->lbClipWarning->text().toStdString(), Warning);

        // No point of the curve lies above the figure, nor far below it.
        const std::vector<double>& Cascade = Response->Curve().Cascade;
        const double Highest = *std::max_element(Cascade.begin(), Cascade.end());
        EXPECT_GE(Response->Peak().Db, Highest);
        EXPECT_LE(Response->Peak().Db, Highest + 0.05);
        const std::optional<QPointF> Marker = Response->PeakMarker();
        ASSERT_EQ(Marker.has_value(), (C.Sliders != Positions{0, 0, 0}));
        if (Marker) {
            const QRectF Area = Response->PlotArea();
            EXPECT_NEAR(Marker->x(),
                        Area.left() +
                            std::log(Response->Peak().Hz / 20.0) / std::log(1000.0) * Area.width(),
                        1e-6);
            EXPECT_GE(Marker->y(), Area.top());
            EXPECT_LE(Marker->y(), Area.bottom());
        }
    }
    // The plot keeps its size whether the warning shows or not.
    const QRectF Area = Response->PlotArea();
    SetSliderPositions({0, 0, 0});
    QCoreApplication::processEvents();
    EXPECT_EQ(Response->PlotArea(), Area);
}

// Rounded as shown: Hz below 1 kHz, kHz with one decimal from there, no
// "-0.0", and the user's decimal separator.
TEST(ResponsePeakText, RoundsAsItIsShown) {
    struct TCase {
        TResponsePeak Peak;
        const char* Text;
    };
    const TCase Cases[] = {
        {{1234.0, 8.26}, "peak +8.3 dB at 1.2 kHz"},
        {{500.0, 0.04}, "peak 0.0 dB"},
        {{20000.0, -0.04}, "peak 0.0 dB"},
        {{999.4, 3.0}, "peak +3.0 dB at 999 Hz"},
        {{999.6, 3.0}, "peak +3.0 dB at 1.0 kHz"},
        {{20.0, -2.0}, "peak -2.0 dB at 20 Hz"},
        {{19990.0, 12.0}, "peak +12.0 dB at 20.0 kHz"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(PeakText(C.Peak).toStdString(), C.Text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(PeakText({1234.0, 8.26}).toStdString(), "peak +8,3 dB at 1,2 kHz");
    QLocale::setDefault(QLocale::system());
}

// Once a comparison has begun, the window says which slot plays, at every
// switch; before it, and once undone back to before it, nothing.
TEST_F(ResponseWindowTest, SaysWhichSlotPlaysOnceAComparisonHasBegun) {
    QLabel* Playing = Window->ResponseWindow().pnHeadroom->lbPlaying;
    Window->acShowResponse->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window->ResponseWindow()));
    EXPECT_EQ(Spoken(Playing), "");
    QAction* Compare = Window->CompareActions->acCompare;
    for (const char* Expected : {"Setting B playing", "Setting A playing", "Setting B playing"}) {
        Compare->trigger();
        EXPECT_TRUE(Playing->isVisible());
        EXPECT_EQ(Playing->text().toStdString(), Expected);
        EXPECT_EQ(Spoken(Playing), Expected);
    }
    for (int I = 0; I < 3; ++I)
        Window->Undo->acUndo->trigger();
    EXPECT_FALSE(Playing->isVisible());
    EXPECT_EQ(Window->ResponseWindow().windowTitle(), "Response - Tonvale");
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

namespace tonvale::testing {
namespace {

// A measurement as the measurement hands it over: the board measured Down
// dB under the curve of the gains Sent, on frequencies of its own.
TMeasuredOverlay MeasuredBelow(const TBandTenths& Sent, double Down) {
    TMeasuredOverlay Measured;
    for (int K = 0; K < 500; ++K)
        Measured.Hz.push_back(20.0 * std::pow(1000.0, K / 499.0));
    TBandGains Gains{};
    for (std::size_t B = 0; B < Gains.size(); ++B)
        Gains[B] = float(Sent[B] / 10.0);
    for (const double Db : CalcResponse(EqualizerCoeffs(Gains), Measured.Hz).Cascade)
        Measured.Db.push_back(Db - Down);
    Measured.SentTenths = Sent;
    Measured.Verdict = QStringLiteral("The verdict");
    Measured.Figures = QStringLiteral("The figures");
    return Measured;
}

// How far apart two colours are, in the channel that differs most.
int Apart(const QColor& A, const QColor& B) {
    return std::max({std::abs(A.red() - B.red()), std::abs(A.green() - B.green()),
                     std::abs(A.blue() - B.blue())});
}

// The measured curve is drawn over the predicted one in a colour of its own,
// with a legend and the verdict under the plot. Once the gains sent are
// others, it fades, the legend and a note say it was measured for other
// gains (which), and the verdict greys; back at those gains it is whole
// again. A fit's preview hides it until the preview ends.
TEST_F(ResponseWindowTest, DrawsTheMeasurementOverThePredictionAndFadesItForOtherGains) {
    TResponseWindow* Response = &Window->ResponseWindow();
    SetSliderPositions({-60, 0, 45});
    constexpr double Down = 4.0;
    Response->ShowMeasured(MeasuredBelow({60, 0, -45}, Down));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Response));
    TMeasuredPanel* Panel = Response->MeasuredPanel();
    ASSERT_NE(Panel, nullptr);
    EXPECT_EQ(Panel->lbVerdict->text(), "The verdict");
    EXPECT_EQ(Panel->lbFigures->text(), "The figures");

    struct TCase {
        const char* What;
        Positions Sliders;
        bool Stale;
    };
    const TCase Cases[] = {
        {"the gains it was measured for", {-60, 0, 45}, false},
        {"one band moved by 0.1 dB", {-60, -1, 45}, true},
        {"Flat", {0, 0, 0}, true},
        {"back at the gains it was measured for", {-60, 0, 45}, false},
    };
    const QString Note = "Measured for 300 Hz +6.0 dB, 1 kHz 0.0 dB, 3 kHz -4.5 dB, not for the "
                         "gains sent now: measure again to compare.";
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        SetSliderPositions(Case.Sliders);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Response->MeasuredDrawn());
        EXPECT_EQ(Response->MeasuredStale(), Case.Stale);
        EXPECT_EQ(Response->LegendTexts(),
                  QStringList({"predicted", Case.Stale ? "measured, other gains" : "measured"}));
        EXPECT_EQ(Panel->lbStale->isVisible(), Case.Stale);
        if (Case.Stale) {
            EXPECT_EQ(Panel->lbStale->text(), Note);
            EXPECT_TRUE(Response->accessibleDescription().contains("300 Hz +6.0 dB"));
        }
        EXPECT_EQ(Panel->lbVerdict->isEnabled(), !Case.Stale);
        EXPECT_TRUE(Panel->isVisible());
        // Nothing of the panel covers the plot, nor the strip.
        EXPECT_GE(Panel->geometry().top(), Response->PlotArea().bottom());
        EXPECT_GE(Panel->geometry().top(), Response->pnHeadroom->geometry().bottom());

        // What is drawn at 700 Hz, on the measured curve: its colour, faded
        // over the plot's ground when stale.
        const std::vector<double> Predicted =
            CalcResponse(EqualizerCoeffs({6.0f, 0.0f, -4.5f}), {700.0}).Cascade;
        const QPoint At = Response->PointOf(700.0, Predicted[0] - Down).toPoint();
        const QImage Shown = Response->grab().toImage();
        const QColor Base = Response->palette().color(QPalette::Base);
        QColor Expected = Response->MeasuredColour();
        const double Alpha = Expected.alphaF();
        EXPECT_EQ(Alpha < 1.0, Case.Stale);
        const auto Over = [&](double Base, double Line) {
            return float(Base + (Line - Base) * Alpha);
        };
        Expected = QColor::fromRgbF(Over(Base.redF(), Expected.redF()),
                                    Over(Base.greenF(), Expected.greenF()),
                                    Over(Base.blueF(), Expected.blueF()));
        // The line's middle, within a pixel of the point: the closest there.
        int Closest = 255;
        for (int Dy = -1; Dy <= 1; ++Dy)
            Closest = std::min(
                Closest,
                Apart(Shown.pixelColor((At + QPoint(0, Dy)) * Shown.devicePixelRatio()), Expected));
        EXPECT_LE(Closest, 24) << "at " << At.x() << "," << At.y();
    }

    const auto Import = ImportAndFit("Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1\n");
    ASSERT_TRUE(Import.Ok());
    Response->ShowFitPreview(Import.Value(), QStringLiteral("other.txt"));
    EXPECT_FALSE(Response->MeasuredDrawn());
    EXPECT_TRUE(Response->LegendTexts().isEmpty());
    EXPECT_FALSE(Panel->isVisible());
    Response->FitPanel().btCancel->click();
    EXPECT_TRUE(Response->MeasuredDrawn());
    EXPECT_TRUE(Panel->isVisible());

    // A new measurement takes the old one's place, at the gains sent now.
    SetSliderPositions({0, 0, 0});
    Response->ShowMeasured(MeasuredBelow({0, 0, 0}, 0.0));
    EXPECT_FALSE(Response->MeasuredStale());
    EXPECT_EQ(Response->Measured()->SentTenths, (TBandTenths{0, 0, 0}));
}

} // namespace
} // namespace tonvale::testing
