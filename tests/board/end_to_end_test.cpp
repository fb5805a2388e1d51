// The whole system without hardware: the real program window, started as a
// user starts it, talks over a pseudo-terminal to the board, which reads
// every byte of the line. What the board then holds is what the user's
// actions must give.

#include "board/decoder/board.h"
#include "program_setup.h"
#include "support/pty_pair.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/ui_test_support.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace tonvale::board {

// Failures show the coefficients as the board's own log would.
static void PrintTo(const TBandCoeffs& C, std::ostream* Out) {
    *Out << FormatEvent(TBandEvent{0, C}).substr(std::string("band 0 ").size());
}

} // namespace tonvale::board

namespace tonvale {
namespace {

using testing::CodecSetup;
using testing::DspProgram;
using testing::TSetupRow;

using namespace std::chrono_literals;
using board::TBandCoeffs;
using board::TBandEvent;
using board::TBoardEvent;
using board::TMuteEvent;
using Bands = std::map<std::uint8_t, TBandCoeffs>;

// Reference records of the peaking filter at Q 1.41, 48 kHz.
constexpr TBandCoeffs Flat{16777216, 0, 0, 0, 0};
constexpr TBandCoeffs Boost300By6dB{17006490, -33068192, 16087216, 33068192, -16316489};
constexpr TBandCoeffs Cut1kBy6dB{16069688, -30454793, 14647898, 30454793, -13940370};

// A slider page is 0.2 dB; 30 pages are 6 dB.
constexpr int PagesFor6dB = 30;

const std::chrono::seconds Guard{20}; // only a broken line takes this long

template <typename TKind> std::size_t CountOf(const std::vector<TBoardEvent>& Events) {
    std::size_t Count = 0;
    for (const TBoardEvent& E : Events)
        Count += std::holds_alternative<TKind>(E);
    return Count;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // COM1 is the only port that opens; OK takes it.
        const testing::DialogAnswer Ok([](QWidget&) {
            testing::PressKey(Qt::Key_Tab);
            testing::PressKey(Qt::Key_Space);
        });
        Window = std::make_unique<TfrmMain>();
        ASSERT_TRUE(Ok.Answered());
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        ReadUntil<TBandEvent>(3); // the start-up ends with the third band
    }

    // Runs the event loop and feeds the board everything from the line until
    // Count events of TKind have arrived, or the guard time has passed.
    template <typename TKind> void ReadUntil(std::size_t Count) {
        std::vector<TBoardEvent> Events;
        const auto Deadline = std::chrono::steady_clock::now() + Guard;
        while (CountOf<TKind>(Events) < Count && std::chrono::steady_clock::now() < Deadline) {
            QApplication::processEvents();
            for (TBoardEvent& E : Board.Feed(Line.Read(1, 10ms))) {
                if (const auto* Error = std::get_if<board::TErrorEvent>(&E))
                    Errors += Error->Text + "\n";
                Events.push_back(std::move(E));
            }
        }
        EXPECT_EQ(CountOf<TKind>(Events), Count);
    }

    // Each key press moves the focused slider and sends all three bands.
    void PressOnSlider(QSlider& Slider, Qt::Key Key, int Times) {
        Slider.setFocus(Qt::TabFocusReason);
        for (int I = 0; I < Times; ++I) {
            testing::PressKey(Key);
            ReadUntil<TBandEvent>(3);
        }
    }

    const board::TBoardState& State() const { return Board.State(); }

    testing::PtyPair Line;
    testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    board::TBoard Board;
    std::string Errors; // the board's error lines, to show on a failure
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(EndToEnd, StartUpSetsTheBoardUp) {
    for (int Codec = 0; Codec < 2; ++Codec) {
        board::TCodecRegisters Expected{};
        for (const TSetupRow& Row : CodecSetup)
            Expected[std::size_t(Row.Reg)] = std::uint16_t(Codec == 0 ? Row.Value0 : Row.Value1);
        EXPECT_EQ(State().Codecs[std::size_t(Codec)], Expected) << "codec " << Codec;
    }
    EXPECT_EQ(State().Counters.CodecWrites, 22u);
    EXPECT_EQ(State().Program, DspProgram);
    EXPECT_EQ(State().Bands, (Bands{{0, Flat}, {8, Flat}, {16, Flat}}));
    EXPECT_FALSE(State().Muted);
    EXPECT_EQ(State().Counters.Errors, 0u) << Errors;
}

TEST_F(EndToEnd, SlidersMuteAndFlatReachTheBoard) {
    PressOnSlider(*Window->tbEQ2, Qt::Key_PageDown, PagesFor6dB);
    ASSERT_EQ(Window->tbEQ2->value(), 60);
    EXPECT_EQ(State().Bands, (Bands{{0, Flat}, {8, Cut1kBy6dB}, {16, Flat}}));

    PressOnSlider(*Window->tbEQ1, Qt::Key_PageUp, PagesFor6dB);
    ASSERT_EQ(Window->tbEQ1->value(), -60);
    EXPECT_EQ(State().Bands, (Bands{{0, Boost300By6dB}, {8, Cut1kBy6dB}, {16, Flat}}));

    QTest::mouseClick(Window->btMute, Qt::LeftButton);
    ReadUntil<TMuteEvent>(1);
    EXPECT_TRUE(State().Muted);
    QTest::mouseClick(Window->btMute, Qt::LeftButton);
    ReadUntil<TMuteEvent>(1);
    EXPECT_FALSE(State().Muted);

    // Two sliders come back to 0: two change events of three bands each.
    QTest::mouseClick(Window->btFlat, Qt::LeftButton);
    ReadUntil<TBandEvent>(6);
    EXPECT_EQ(State().Bands, (Bands{{0, Flat}, {8, Flat}, {16, Flat}}));
    EXPECT_EQ(State().Program, DspProgram);
    EXPECT_EQ(State().Counters.Errors, 0u) << Errors;
}

} // namespace
} // namespace tonvale
