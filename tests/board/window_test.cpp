// The board's window on the offscreen platform: what it shows after the line
// has brought mute, bands and garbage.

#include "board/app/board_window.h"
#include "board/app/response_plot.h"
#include "board/app/state_text.h"
#include "line_bytes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

#include <array>
#include <gtest/gtest.h>

namespace tonvale::board {
namespace {

using namespace testing;

const std::string MuteOn = DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01}));
const std::string MuteOff = DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x00}));
const std::string Boost300 =
    DeviceFrame(WriteMessage(0x2000, {17006490, std::uint32_t(-33068192), 16087216, 33068192,
                                      std::uint32_t(-16316489)})) +
    DeviceFrame(LoadWord(0));

class BoardWindow : public ::testing::Test {
protected:
    void SetUp() override { Window.show(); }

    template <typename T> T* Child(const char* Name) {
        T* Found = Window.findChild<T*>(Name);
        EXPECT_NE(Found, nullptr) << Name;
        return Found;
    }
    void Feed(const std::string& Bytes) {
        Window.HandleBytes(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
    }

    TBoardWindow Window{"/dev/pts/test"};
};

TEST_F(BoardWindow, ShowsMuteBandsAndEveryEvent) {
    Feed(Boost300 + MuteOn + Bytes({0x42}));

    EXPECT_EQ(Child<QLabel>("muteLabel")->text(), "MUTED");
    auto* Plot = Child<TResponsePlot>("responsePlot");
    EXPECT_TRUE(Plot->Muted());
    EXPECT_EQ(Plot->Bands(), Window.Board().State().Bands);
    EXPECT_EQ(Plot->Bands().size(), 1u);
    EXPECT_EQ(Plot->DbRange(), 18.0);
    EXPECT_FALSE(Plot->grab().isNull());
    EXPECT_EQ(Child<QPlainTextEdit>("eventLog")->toPlainText(),
              "write 0x2000 words 01037F9A FE076B60 00F578B0 01F894A0 FF0707B7\n"
              "write 0x2020 words 00000500\n"
              "band 0 b0 17006490 b1 -33068192 b2 16087216 a1 33068192 a2 -16316489\n"
              "mute on\n"
              "error stray byte 0x42 outside a frame");
    Window.RefreshState();
    const QString State = Child<QPlainTextEdit>("stateText")->toPlainText();
    EXPECT_TRUE(State.contains("Errors         1")) << State.toStdString();
    EXPECT_TRUE(State.contains("Mute           ON")) << State.toStdString();

    Feed(MuteOff);
    EXPECT_EQ(Child<QLabel>("muteLabel")->text(), "Not muted");
    EXPECT_FALSE(Plot->Muted());
}

TEST_F(BoardWindow, PlotsEvenAFilterWithAPoleOnTheCircle) {
    const std::int32_t One = 1 << 24;
    Feed(DeviceFrame(WriteMessage(
             0x2000, {std::uint32_t(One), 0, 0, std::uint32_t(2 * One), std::uint32_t(-One)})) +
         DeviceFrame(LoadWord(8)));
    auto* Plot = Child<TResponsePlot>("responsePlot");
    EXPECT_EQ(Plot->DbRange(), 60.0);
    EXPECT_FALSE(Plot->grab().isNull());
    Window.RefreshState();
    EXPECT_TRUE(Child<QPlainTextEdit>("stateText")->toPlainText().contains("UNSTABLE"));
}

TEST_F(BoardWindow, StateShowsEachBandAsAPersonReadsIt) {
    Feed(Boost300);
    Window.RefreshState();
    const QString State = Child<QPlainTextEdit>("stateText")->toPlainText();
    EXPECT_TRUE(State.contains("    0  300 Hz  +6.0 dB  Q 1.41\n"
                               "       b0 17006490 b1 -33068192 b2 16087216\n"
                               "       a1 33068192 a2 -16316489\n"))
        << State.toStdString();
}

// The window opens wide enough for its panes at the font in use: with the
// program's widest numbers in every band and in the block, no state line is
// cut, and the log wraps its long lines rather than cutting them.
TEST_F(BoardWindow, OpensWideEnoughForItsPanes) {
    const auto Band = [](std::uint8_t Offset, const std::array<std::int32_t, 5>& C) {
        return DeviceFrame(WriteMessage(0x2000, {std::uint32_t(C[0]), std::uint32_t(C[1]),
                                                 std::uint32_t(C[2]), std::uint32_t(C[3]),
                                                 std::uint32_t(C[4])})) +
               DeviceFrame(LoadWord(Offset));
    };
    const std::array<std::int32_t, 5> Cut3000{12370722, -20126836, 9414407, 20126836, -5007914};
    Feed(CodecFrame(RegisterWritePins(0, 15u << 9)) + CodecFrame(RegisterWritePins(1, 7u << 9)) +
         Boost300 + Band(8, {1 << 24, 0, 0, 0, 0}) + Band(16, Cut3000) +
         DeviceFrame(WriteMessage(0x2000, {17006490, std::uint32_t(-33068192), 16087216, 33068192,
                                           std::uint32_t(-33068192)})));
    Window.RefreshState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    QApplication::processEvents();
    auto* State = Child<QPlainTextEdit>("stateText");
    const QString Text = State->toPlainText();
    EXPECT_TRUE(Text.contains("    8  1 kHz   0.0 dB  pass-through")) << Text.toStdString();
    const QFontMetrics Metrics(State->font());
    for (const QString& Line : Text.split('\n')) {
        EXPECT_LE(Line.size(), StateColumns) << Line.toStdString();
        EXPECT_LE(Metrics.horizontalAdvance(Line), State->viewport()->width())
            << Line.toStdString();
    }
    EXPECT_EQ(State->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Child<QPlainTextEdit>("eventLog")->horizontalScrollBar()->maximum(), 0);
}

// A board that is set up: the codecs, the seven-word program, three bands
// and the block behind the last.
std::string WholeSetUp() {
    std::string Bytes = CodecFrame(RegisterWritePins(0, 15u << 9)) +
                        DeviceFrame(WriteMessage(0x0000, {1, 2, 3, 4, 5, 6, 7}));
    for (const int Offset : {0, 8, 16})
        Bytes += DeviceFrame(WriteMessage(0x2000, {17006490, std::uint32_t(-33068192), 16087216,
                                                   33068192, std::uint32_t(-16316489)})) +
                 DeviceFrame(LoadWord(Offset));
    return Bytes;
}

// At the window's opening size the state shows every line through the
// program memory without scrolling: the bands and the program are read at a
// glance. QT_FONT_DPI=192 runs it again with every font twice as large, on a
// screen twice as large (board.StateAt192Dpi).
TEST(BoardWindowState, ShowsTheBandsAndTheProgramWithoutScrolling) {
    const bool Large = qEnvironmentVariableIntValue("QT_FONT_DPI") >= 192;
    const QRect Available = Large ? QRect(0, 0, 3840, 2100) : QRect(0, 30, 1920, 1050);
    TBoardWindow Window("/dev/pts/test");
    Window.PlaceOn(Available);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    const std::string Bytes = WholeSetUp();
    Window.HandleBytes(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
    Window.RefreshState();
    QApplication::processEvents();
    auto* State = Window.findChild<QPlainTextEdit*>("stateText");
    ASSERT_NE(State, nullptr);
    const QString Text = State->toPlainText();
    const int Lines = StateLinesToShow();
    ASSERT_TRUE(Text.section('\n', Lines - 1, Lines - 1).startsWith("  0006  "))
        << "the last program word is not line " << Lines << ":\n"
        << Text.toStdString();
    EXPECT_EQ(State->verticalScrollBar()->value(), 0);
    QTextCursor Last(State->document()->findBlockByNumber(Lines - 1));
    EXPECT_LE(State->cursorRect(Last).bottom(), State->viewport()->height())
        << "line " << Lines << " is below the pane, " << State->viewport()->height()
        << " pixels high";
    EXPECT_TRUE(Available.contains(Window.geometry()));
}

// A screen too short for the whole state (a large font on a small laptop)
// still shows the plot and the log at their least size; the state scrolls.
TEST(BoardWindowState, AShortScreenKeepsThePlotAndTheLog) {
    const bool Large = qEnvironmentVariableIntValue("QT_FONT_DPI") >= 192;
    for (const QRect& Available :
         {QRect(0, 0, 1280, Large ? 900 : 450), QRect(0, 0, 600, Large ? 1000 : 500)}) {
        TBoardWindow Window("/dev/pts/test");
        Window.PlaceOn(Available);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        const QWidget* Plot = Window.findChild<QWidget*>("responsePlot");
        const QWidget* Log = Window.findChild<QWidget*>("eventLog");
        ASSERT_NE(Plot, nullptr);
        ASSERT_NE(Log, nullptr);
        SCOPED_TRACE(QString("%1x%2").arg(Available.width()).arg(Available.height()).toStdString());
        EXPECT_GE(Plot->parentWidget()->height(), Plot->parentWidget()->minimumSizeHint().height());
        EXPECT_GE(Log->parentWidget()->height(), Log->parentWidget()->minimumSizeHint().height());
        EXPECT_GT(Window.findChild<QWidget*>("stateText")->height(), 0);
    }
}

// The codec set-up opens every start of the program; each one gets a line
// of its own in the log.
TEST_F(BoardWindow, EachStartUpStreamGetsASeparatorInTheLog) {
    const std::string Setup =
        CodecFrame(RegisterWritePins(0, 15u << 9)) + CodecFrame(RegisterWritePins(1, 15u << 9));
    Feed(Setup + Boost300);
    Feed(Setup);
    const QStringList Lines = Child<QPlainTextEdit>("eventLog")->toPlainText().split('\n');
    // Two codec writes, the block, the load word and the band; then again
    // two codec writes.
    ASSERT_EQ(Lines.size(), 9);
    const std::vector<int> Separators{0, 6};
    for (int I = 0; I < Lines.size(); ++I) {
        SCOPED_TRACE(Lines[I].toStdString());
        const bool IsSeparator = Lines[I].contains("start-up at");
        EXPECT_EQ(IsSeparator, std::count(Separators.begin(), Separators.end(), I) == 1);
    }
    EXPECT_EQ(Lines[1], "codec 0 reg 15 value 0x000");
    EXPECT_EQ(Lines[7], "codec 0 reg 15 value 0x000");
}

TEST_F(BoardWindow, LogFollowsTheNewestThroughResizesUntilTheReaderScrollsBack) {
    auto* Log = Child<QPlainTextEdit>("eventLog");
    QScrollBar* Scroll = Log->verticalScrollBar();
    const auto AtEnd = [&] {
        QCoreApplication::processEvents();
        return Scroll->maximum() > 0 && Scroll->value() == Scroll->maximum();
    };
    const auto FeedMutes = [&](int Count) {
        for (int I = 0; I < Count; ++I)
            Feed(I % 2 ? MuteOff : MuteOn);
    };
    Window.resize(900, 700);
    FeedMutes(200);
    EXPECT_TRUE(AtEnd());
    for (const QSize Size : {QSize(700, 400), QSize(1000, 900), QSize(600, 300)}) {
        Window.resize(Size);
        EXPECT_TRUE(AtEnd()) << Size.width() << "x" << Size.height();
    }
    FeedMutes(10);
    EXPECT_TRUE(AtEnd());

    // The reader scrolls back: the log stays where they are.
    Log->setFocus();
    QTest::keyClick(Log, Qt::Key_PageUp);
    QCoreApplication::processEvents();
    const int Reading = Scroll->value();
    ASSERT_LT(Reading, Scroll->maximum());
    FeedMutes(10);
    Window.resize(500, 260); // a smaller log: more to scroll, none of it followed
    QCoreApplication::processEvents();
    EXPECT_LT(Scroll->value(), Scroll->maximum());
    EXPECT_EQ(Scroll->value(), Reading);

    // Ctrl+End goes to the end and follows again.
    Log->setFocus();
    QTest::keyClick(Log, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(AtEnd());
    FeedMutes(10);
    Window.resize(700, 420);
    EXPECT_TRUE(AtEnd());
}

TEST_F(BoardWindow, SaysWhenTheLineHasGone) {
    Window.HandleLineClosed();
    EXPECT_TRUE(Child<QLabel>("lineLabel")->text().contains("has gone"));
}

// ---- The plot in any theme and at any font size ------------------------

class ResponsePlotLook : public ::testing::Test {
protected:
    void SetUp() override {
        Plot.SetBands({{0, {17006490, -33068192, 16087216, 33068192, -16316489}}});
        Plot.resize(700, 320);
    }
    TResponsePlot Plot;
};

TEST_F(ResponsePlotLook, TakesItsColoursFromThePalette) {
    QPalette Dark;
    Dark.setColor(QPalette::Window, QColor(30, 30, 30));
    Dark.setColor(QPalette::Base, QColor(20, 20, 20));
    Dark.setColor(QPalette::Text, QColor(230, 230, 230));
    Dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    Dark.setColor(QPalette::Highlight, QColor(0, 200, 255));
    Plot.setPalette(Dark);
    const QImage Image = Plot.grab().toImage();
    const QRectF Area = Plot.PlotArea();
    // Pixels of the image, points of the widget: apart at scale factors above 1.
    const double R = Image.devicePixelRatio();
    EXPECT_EQ(QColor(Image.pixel(int((Area.left() + 3) * R), int((Area.bottom() - 3) * R))),
              QColor(20, 20, 20));
    EXPECT_EQ(QColor(Image.pixel(1, 1)), QColor(30, 30, 30));
    int Light = 0;
    int Curve = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QColor C(Image.pixel(X, Y));
            Light += C.lightness() > 180 && C.saturation() < 40;
            Curve += C.hue() > 185 && C.hue() < 200 && C.saturation() > 100;
        }
    EXPECT_GT(Light, 50) << "the labels are drawn in the text colour";
    EXPECT_GT(Curve, 50) << "the curve is drawn in the highlight's hue";
}

// At the sizes a user may pick, every axis label is whole and apart.
TEST_F(ResponsePlotLook, LabelsFitAndKeepApartAtAnyFontSize) {
    for (const int Points : {8, 11, 18, 28}) {
        for (const QSize Size : {QSize(700, 320), QSize(420, 220)}) {
            SCOPED_TRACE(::testing::Message() << Points << " pt, " << Size.width() << " wide");
            QFont Font = Plot.font();
            Font.setPointSize(Points);
            Plot.setFont(Font);
            Plot.resize(Size.expandedTo(Plot.minimumSizeHint()));
            const QFontMetricsF Metrics(Font);
            const auto Labels = Plot.Labels();
            int Frequencies = 0;
            for (std::size_t I = 0; I < Labels.size(); ++I) {
                const auto& Label = Labels[I];
                EXPECT_TRUE(QRectF(Plot.rect()).contains(Label.Rect)) << Label.Text.toStdString();
                EXPECT_GE(Label.Rect.width(), Metrics.horizontalAdvance(Label.Text));
                EXPECT_FALSE(Label.Rect.intersects(Plot.PlotArea())) << Label.Text.toStdString();
                for (std::size_t J = I + 1; J < Labels.size(); ++J)
                    EXPECT_FALSE(Label.Rect.intersects(Labels[J].Rect))
                        << Label.Text.toStdString() << " and " << Labels[J].Text.toStdString();
                Frequencies += Label.Rect.top() >= Plot.PlotArea().bottom();
            }
            // Thinned out where they would crowd, never all gone, and every
            // band named.
            EXPECT_GE(Frequencies, 3);
            EXPECT_EQ(std::count_if(
                          Labels.begin(), Labels.end(),
                          [&](const auto& L) { return L.Rect.bottom() <= Plot.PlotArea().top(); }),
                      3);
        }
    }
}

// Before any band: the note stands on the plot's background, clear of the
// grid and the band lines that run under it.
TEST(ResponsePlotNote, NoLineRunsThroughTheNoteBeforeAnyBand) {
    TResponsePlot Plot;
    Plot.resize(700, 320);
    const QRectF Note = Plot.NoteArea();
    ASSERT_FALSE(Note.isEmpty());
    ASSERT_TRUE(Plot.PlotArea().contains(Note));
    // It spans the 300 Hz and 1 kHz lines, so they would cross it.
    EXPECT_LT(Note.left(), Plot.XForFrequency(300));
    EXPECT_GT(Note.right(), Plot.XForFrequency(1000));
    const QImage Image = Plot.grab().toImage();
    const double R = Image.devicePixelRatio();
    const QColor Base = Plot.palette().color(QPalette::Base);
    const QRect Pixels =
        QRectF(Note.topLeft() * R, Note.size() * R).toAlignedRect().adjusted(2, 2, -2, -2);
    for (int X = Pixels.left(); X <= Pixels.right(); ++X) {
        EXPECT_EQ(QColor(Image.pixel(X, Pixels.top())), Base) << "a line at x " << X / R;
        for (int Y = Pixels.top(); Y <= Pixels.bottom(); ++Y)
            EXPECT_LT(QColor(Image.pixel(X, Y)).saturation(), 40)
                << "a band line at " << X / R << "," << Y / R;
        if (::testing::Test::HasFailure())
            return;
    }
    Plot.SetBands({{0, {17006490, -33068192, 16087216, 33068192, -16316489}}});
    EXPECT_TRUE(Plot.NoteArea().isEmpty());
}

// The banner covers a strip at the top; everything else, the curve above
// all, looks the same muted and not.
TEST_F(ResponsePlotLook, MuteBannerLeavesTheCurveInSight) {
    const QImage Before = Plot.grab().toImage();
    Plot.SetMuted(true);
    const QImage After = Plot.grab().toImage();
    const QRectF Banner = Plot.MuteBanner();
    const QRectF Area = Plot.PlotArea();
    ASSERT_FALSE(Banner.isEmpty());
    EXPECT_EQ(Banner.top(), Area.top());
    EXPECT_LE(Banner.height(), Area.height() / 4);
    const double R = Before.devicePixelRatio();
    int Changed = 0;
    for (int Y = 0; Y < Before.height(); ++Y)
        for (int X = 0; X < Before.width(); ++X) {
            if (Before.pixel(X, Y) == After.pixel(X, Y))
                continue;
            ++Changed;
            EXPECT_TRUE(Banner.adjusted(-1, -1, 1, 1).contains(QPointF(X / R, Y / R)))
                << X << "," << Y << " changed outside the banner";
            if (HasFailure())
                return;
        }
    EXPECT_GT(Changed, 0);
}

} // namespace
} // namespace tonvale::board
