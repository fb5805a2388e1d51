// Writes wait for the line, and the line still carries every byte: the same
// user actions (start-up, a slider, Mute twice, Reset, Flat, the sweep and
// Stop) once through the recording backend, which keeps each write as it was
// made, and once through the system's backend on a pseudo-terminal, whose
// far end must then hold exactly those bytes in that order and decode them
// without an error.

#include "board/decoder/board.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/ui_test_support.h"

#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <variant>

namespace tonvale {
namespace {

using namespace std::chrono_literals;

constexpr int SweepTicks = 30; // about 10 KB, a second of line time

// What a user does, the sweep stepped tick by tick so that both runs send
// the same.
void UseTheWindow() {
    const testing::DialogAnswer Ok([](QWidget&) {
        testing::PressKey(Qt::Key_Tab);
        testing::PressKey(Qt::Key_Space);
    });
    TfrmMain Window;
    ASSERT_TRUE(Ok.Answered());
    Window.Timer1->stop();
    Window.tbEQ2->setFocus(Qt::TabFocusReason);
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Window.tbEQ2, Qt::Key_PageDown);
    Window.btMute->click();
    Window.btMute->click();
    Window.btReset->click();
    Window.btFlat->click();
    Window.btMove->click();
    for (int I = 0; I < SweepTicks; ++I)
        Window.Timer1Timer(Window.Timer1);
    Window.btMove->click();
}

// Reads the far end of the line as fast as it comes, so that only the
// writes' own pacing sets the pace.
class FarEnd {
public:
    explicit FarEnd(testing::PtyPair& Line)
        : FThread([this, &Line] {
              while (!FStop) {
                  FBytes += Line.Read(1 << 16, 5ms);
                  FArrived = FBytes.size();
              }
          }) {}
    ~FarEnd() { Stop(); }
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    // Everything that arrived, once Count bytes have or the time is up.
    ByteString Collect(std::size_t Count, std::chrono::seconds Limit) {
        const auto Deadline = std::chrono::steady_clock::now() + Limit;
        while (FArrived < Count && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(5ms);
        Stop();
        return FBytes;
    }

private:
    void Stop() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }

    std::atomic<bool> FStop = false;
    std::atomic<std::size_t> FArrived = 0; // read while the reader runs
    ByteString FBytes;                     // only once it has stopped
    std::thread FThread;
};

TEST(PacedLine, CarriesEveryByteOfEveryOperationInOrder) {
    ByteString Expected;
    {
        const testing::ComEnvironment Ports;
        testing::RecordingBackend Recorded;
        UseTheWindow();
        Expected = Recorded.AllBytes();
    }
    ASSERT_GT(Expected.size(), 10000u);

    testing::PtyPair Line;
    const testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    FarEnd Reader(Line);
    UseTheWindow();
    const ByteString Got = Reader.Collect(Expected.size(), 30s);

    ASSERT_EQ(Got.size(), Expected.size());
    EXPECT_TRUE(Got == Expected) << "the line carried other bytes than were written";
    board::TBoard Board;
    for (const board::TBoardEvent& E : Board.Feed(Got))
        if (const auto* Error = std::get_if<board::TErrorEvent>(&E))
            ADD_FAILURE() << Error->Text;
    EXPECT_FALSE(Board.State().Muted);
}

} // namespace
} // namespace tonvale
