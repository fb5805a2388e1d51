// The board's window on the offscreen platform: what it shows after the line
// has brought mute, bands and garbage.

#include "board/app/board_window.h"
#include "board/app/response_plot.h"
#include "line_bytes.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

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
        Window.handleBytes(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
    }

    TBoardWindow Window{"/dev/pts/test"};
};

TEST_F(BoardWindow, ShowsMuteBandsAndEveryEvent) {
    Feed(Boost300 + MuteOn + Bytes({0x42}));

    EXPECT_EQ(Child<QLabel>("muteLabel")->text(), "MUTED");
    auto* Plot = Child<TResponsePlot>("responsePlot");
    EXPECT_TRUE(Plot->muted());
    EXPECT_EQ(Plot->bands(), Window.board().State().Bands);
    EXPECT_EQ(Plot->bands().size(), 1u);
    EXPECT_EQ(Plot->dbRange(), 18.0);
    EXPECT_FALSE(Plot->grab().isNull());
    EXPECT_EQ(Child<QPlainTextEdit>("eventLog")->toPlainText(),
              "write 0x2000 words 01037F9A FE076B60 00F578B0 01F894A0 FF0707B7\n"
              "write 0x2020 words 00000500\n"
              "band 0 b0 17006490 b1 -33068192 b2 16087216 a1 33068192 a2 -16316489\n"
              "mute on\n"
              "error stray byte 0x42 outside a frame");
    Window.refreshState();
    const QString State = Child<QPlainTextEdit>("stateText")->toPlainText();
    EXPECT_TRUE(State.contains("Errors         1")) << State.toStdString();
    EXPECT_TRUE(State.contains("Mute           ON")) << State.toStdString();

    Feed(MuteOff);
    EXPECT_EQ(Child<QLabel>("muteLabel")->text(), "Not muted");
    EXPECT_FALSE(Plot->muted());
}

TEST_F(BoardWindow, PlotsEvenAFilterWithAPoleOnTheCircle) {
    const std::int32_t One = 1 << 24;
    Feed(DeviceFrame(WriteMessage(
             0x2000, {std::uint32_t(One), 0, 0, std::uint32_t(2 * One), std::uint32_t(-One)})) +
         DeviceFrame(LoadWord(8)));
    auto* Plot = Child<TResponsePlot>("responsePlot");
    EXPECT_EQ(Plot->dbRange(), 60.0);
    EXPECT_FALSE(Plot->grab().isNull());
    Window.refreshState();
    EXPECT_TRUE(Child<QPlainTextEdit>("stateText")->toPlainText().contains("UNSTABLE"));
}

TEST_F(BoardWindow, SaysWhenTheLineHasGone) {
    Window.handleLineClosed();
    EXPECT_TRUE(Child<QLabel>("lineLabel")->text().contains("has gone"));
}

} // namespace
} // namespace tonvale::board

// Offscreen unless the caller chose a platform to watch the window on.
int main(int Argc, char** Argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(Argc, Argv);
    ::testing::InitGoogleTest(&Argc, Argv);
    return RUN_ALL_TESTS();
}
