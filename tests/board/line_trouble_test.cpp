// The real program window on a pseudo-terminal whose reader misbehaves: it
// stops reading for a while, or the line is pulled and another one appears
// under the same name. Afterwards the board must hold what the window shows.

#include "board/decoder/board.h"
#include "support/fake_device_tree.h"
#include "support/pty_pair.h"
#include "support/scratch_files.h"
#include "ui/expected_bytes.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tonvale {
namespace {

// What the board must hold for a slider position: the program's own record.
board::TBandCoeffs RecordAt(std::size_t Band, int Position) {
    TBiquadCoeffs C;
    CalcPeakingFilter(C, EqualizerBands[Band].Freq, EqualizerQ,
                      static_cast<float>(-Position / 10.0));
    return {C.B0, C.B1, C.B2, C.A1, C.A2};
}

using namespace std::chrono_literals;
using testing::operator+;

const std::chrono::seconds Guard{20}; // only a broken program takes this long

// Runs the event loop, and with Reader the line's reader, until Done.
bool RunUntil(const std::function<bool()>& Done, const std::function<void()>& Reader = {}) {
    const auto Deadline = std::chrono::steady_clock::now() + Guard;
    while (!Done() && std::chrono::steady_clock::now() < Deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Reader)
            Reader();
    }
    return Done();
}

void RunFor(std::chrono::milliseconds Time) {
    const auto End = std::chrono::steady_clock::now() + Time;
    while (std::chrono::steady_clock::now() < End)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Every line of the tonvale.serial log while it lives.
class SerialLog {
public:
    SerialLog() { FPrevious = qInstallMessageHandler(&SerialLog::Keep); }
    ~SerialLog() { qInstallMessageHandler(FPrevious); }
    SerialLog(const SerialLog&) = delete;
    SerialLog& operator=(const SerialLog&) = delete;

    static bool Has(const QString& Line) { return Lines().contains(Line); }

private:
    static QStringList& Lines() {
        static QStringList All;
        return All;
    }
    static void Keep(QtMsgType, const QMessageLogContext& Context, const QString& Text) {
        if (Context.category != nullptr && QString(Context.category) == "tonvale.serial")
            Lines().append(Text);
    }
    QtMessageHandler FPrevious = nullptr;
};

class LineTrouble : public ::testing::Test {
protected:
    void Start(const std::string& Com1) {
        Ports.Point(1, Com1);
        const testing::DialogAnswer Ok([](QWidget&) {
            testing::PressKey(Qt::Key_Tab);
            testing::PressKey(Qt::Key_Space);
        });
        Window = std::make_unique<TfrmMain>();
        ASSERT_TRUE(Ok.Answered());
        Window->Timer1->stop();
    }

    // Reads Line into Board, keeping every event.
    void ReadInto(testing::PtyPair& Line, board::TBoard& Board) {
        Feed(Board, Line.ReadAvailable());
    }

    // Reads until the line has been quiet for a while.
    void DrainInto(testing::PtyPair& Line, board::TBoard& Board) {
        for (;;) {
            QApplication::processEvents();
            const ByteString Bytes = Line.Read(static_cast<std::size_t>(-1), 100ms);
            if (Bytes.empty())
                return;
            Feed(Board, Bytes);
        }
    }

    void Feed(board::TBoard& Board, const ByteString& Bytes) {
        for (board::TBoardEvent& E : Board.Feed(Bytes))
            Events.push_back(std::move(E));
    }

    bool CaptionIs(const QString& Caption) const { return Window->windowTitle() == Caption; }

    void ExpectBoardHoldsTheWindow(const board::TBoardState& S) const {
        const std::array<QSlider*, 3> Sliders{Window->tbEQ1, Window->tbEQ2, Window->tbEQ3};
        for (std::size_t Band = 0; Band < Sliders.size(); ++Band)
            EXPECT_EQ(S.Bands.at(EqualizerBands[Band].Offset),
                      RecordAt(Band, Sliders[Band]->value()))
                << "band " << Band;
        EXPECT_EQ(S.Program, std::vector<std::uint32_t>(DspProgram.begin(), DspProgram.end()));
        EXPECT_EQ(S.Muted, Window->btMute->text() == "Unmute");
    }

    // No error once the last program load of the recovery has been obeyed.
    void ExpectNoErrorAfterTheRecovery() const {
        std::size_t LastLoad = 0;
        for (std::size_t I = 0; I < Events.size(); ++I)
            if (const auto* W = std::get_if<board::TWriteEvent>(&Events[I]); W && W->Address == 0)
                LastLoad = I;
        for (std::size_t I = LastLoad; I < Events.size(); ++I)
            EXPECT_FALSE(std::holds_alternative<board::TErrorEvent>(Events[I]))
                << board::FormatEvent(Events[I]);
    }

    testing::ComEnvironment Ports;
    std::vector<board::TBoardEvent> Events;
    std::unique_ptr<TfrmMain> Window;
};

// The reader stops while the sweep runs; Stop, Mute and a slider move happen
// while nothing gets through. Once it reads again the board catches up.
TEST_F(LineTrouble, AStalledLineIsBroughtBackInStep) {
    const testing::UsEnglishLocale Locale;
    testing::PtyPair Line;
    board::TBoard Board;
    Start(Line.SlavePath());
    ASSERT_TRUE(
        RunUntil([&] { return Board.State().Bands.size() == 3; }, [&] { ReadInto(Line, Board); }));

    Window->btMove->click();
    Window->Timer1->start();
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale - COM1 not taking data"); }));
    Window->btMove->click();
    Window->Timer1->stop();
    Window->btMute->click();
    Window->tbEQ3->setValue(55);

    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale"); }, [&] { ReadInto(Line, Board); }));
    DrainInto(Line, Board);
    ExpectBoardHoldsTheWindow(Board.State());
    EXPECT_TRUE(Board.State().Muted);
    ExpectNoErrorAfterTheRecovery();
    // Retries stop with the stall.
    EXPECT_LE(testing::WakeUpsOver(1000ms), 5);
}

// COM1 names a link, as /dev/serial/by-id does. The device behind it goes
// away and comes back as another terminal: the board there gets the whole
// start-up, with the bands and mute the window shows.
TEST_F(LineTrouble, APortThatComesBackGetsTheWholeStartUp) {
    const auto Dir =
        std::filesystem::temp_directory_path() / ("tonvale-link-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    const auto Link = Dir / "board";
    auto First = std::make_unique<testing::PtyPair>();
    std::filesystem::create_symlink(First->SlavePath(), Link);
    Start(Link.string());
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();

    std::filesystem::remove(Link);
    First->CloseMaster();
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale - COM1 gone, waiting for it"); }));
    First.reset();
    RunFor(600ms); // a few looks for the port, and nothing else happens
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 gone, waiting for it");

    // Looking at the port list meanwhile and cancelling keeps the wait.
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    {
        const testing::DialogAnswer Cancel([](QWidget&) { testing::PressKey(Qt::Key_Escape); });
        Window->acSelectPort->trigger();
        ASSERT_TRUE(Cancel.Answered());
    }
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 gone, waiting for it");

    testing::PtyPair Second;
    std::filesystem::create_symlink(Second.SlavePath(), Link);
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale"); }));
    const ByteString Expected =
        testing::Joined(testing::CodecSetup() + testing::ProgramLoad() +
                        testing::ThreeBands(0.0f, 6.0f, 0.0f) + testing::Mute(true));
    EXPECT_EQ(Second.Read(Expected.size()), Expected);
    EXPECT_EQ(Second.Read(1, 50ms), "");
    // The looks for the port stop once it is back (and a new window's
    // placement, two seconds after it was first shown, however late that was).
    ASSERT_TRUE(RunUntil([&] {
        return Window->findChild<QObject*>("tonvale-placing", Qt::FindDirectChildrenOnly) ==
               nullptr;
    }));
    EXPECT_LE(testing::WakeUpsOver(1000ms), 5);
    std::filesystem::remove_all(Dir);
}

// COM1 is the virtual board's --link. The board is killed and its link
// stays; a stranger asks for terminals until one gets the old number. That
// terminal gets nothing, however long the window waits. When the board
// starts again it makes the link again, here to that very terminal (the
// number is free for it just as well): now the start-up goes out whole.
TEST_F(LineTrouble, AReusedNumberBehindAnUnchangedLinkGetsNothingUntilTheLinkIsMadeAgain) {
    auto First = std::make_unique<testing::PtyPair>();
    const std::string Old = First->SlavePath();
    testing::TScratchLink Link(Old);
    Start(Link.Path());
    Window->tbEQ2->setValue(-60);
    Window->btMute->click();
    First.reset();
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale - COM1 gone, waiting for it"); }));
    const testing::ReusedNumber Stranger(Old);
    if (Stranger.Line() == nullptr)
        GTEST_SKIP() << "another program took " << Old << " first";
    RunFor(1000ms); // four looks for the port
    EXPECT_EQ(Stranger.Line()->Read(1, 50ms), "") << "the stranger's terminal got bytes";
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 gone, waiting for it");

    Link.MakeAgain(Old);
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale"); }));
    const ByteString Expected =
        testing::Joined(testing::CodecSetup() + testing::ProgramLoad() +
                        testing::ThreeBands(0.0f, 6.0f, 0.0f) + testing::Mute(true));
    EXPECT_EQ(Stranger.Line()->Read(Expected.size()), Expected);
}

// COM1 names the board's terminal itself. Once the board has gone, the next
// terminal to get its number is someone else's: the window says the port is
// lost, a box that waits for no answer says why, and nothing is waited for;
// Select port... chooses again.
TEST_F(LineTrouble, ATerminalNamedByItsNodeIsNotWaitedFor) {
    const SerialLog Log;
    auto First = std::make_unique<testing::PtyPair>();
    const std::string Path = First->SlavePath();
    Start(Path);
    First->CloseMaster();
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale - COM1 lost, choose a port"); }));
    EXPECT_TRUE(Log.Has(QString::fromStdString(
        "COM1 went away for good (its device vanished or hung up; " + Path +
        " carries nothing that tells it from the next device to get its name); choose a port "
        "again with Select port...")));
    auto* Box = Window->findChild<QMessageBox*>(QStringLiteral("boxPortLost"));
    ASSERT_NE(Box, nullptr) << "no box says why";
    EXPECT_EQ(Box->text(), QString::fromStdString(
                               "COM1 went away for good: its device vanished or hung up; " + Path +
                               " carries nothing that tells it from the next device to get its "
                               "name.\n\nChoose a port again with Select port... (Ctrl+O)."));
    EXPECT_FALSE(Box->isModal());
    Box->close();
    First.reset();
    testing::PtyPair Stranger; // most likely the same number
    RunFor(600ms);
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 lost, choose a port");
    EXPECT_EQ(Stranger.Read(1, 50ms), "");

    // Cancel leaves it so; OK on a board's port starts it up.
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    {
        const testing::DialogAnswer Cancel([](QWidget&) { testing::PressKey(Qt::Key_Escape); });
        Window->acSelectPort->trigger();
        ASSERT_TRUE(Cancel.Answered());
    }
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 lost, choose a port");
    EXPECT_EQ(Stranger.Read(1, 50ms), "");
    testing::PtyPair Board;
    Ports.Point(1, Board.SlavePath());
    {
        const testing::DialogAnswer Ok([](QWidget&) {
            testing::PressKey(Qt::Key_Tab);
            testing::PressKey(Qt::Key_Space);
        });
        Window->acSelectPort->trigger();
        ASSERT_TRUE(Ok.Answered());
    }
    EXPECT_EQ(Window->windowTitle(), "Tonvale");
    const ByteString Expected = testing::Joined(testing::CodecSetup() + testing::ProgramLoad() +
                                                testing::ThreeBands(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Board.Read(Expected.size()), Expected);
    EXPECT_EQ(Stranger.Read(1, 50ms), "");
}

// A /dev/serial/by-id style link that comes back leading to another adapter
// (the fake sysfs tree makes the terminals adapters): the caption goes on
// waiting, the log names what was found, and the adapter gets nothing.
TEST_F(LineTrouble, AnotherDeviceBehindTheLinkGetsNothing) {
    const SerialLog Log;
    testing::FakeDeviceTree Devices;
    Devices.UseAsSystemTree();
    const auto Link = std::filesystem::path(Devices.Dev("usb-FTDI_FT232R_A50285BI-if00-port0"));
    auto First = std::make_unique<testing::PtyPair>();
    Devices.AddUsbTty(std::filesystem::path(First->SlavePath()).filename(),
                      {"0403", "6001", "A50285BI"});
    std::filesystem::create_symlink(First->SlavePath(), Link);
    Start(Link.string());
    std::filesystem::remove(Link);
    First->CloseMaster();
    ASSERT_TRUE(RunUntil([&] { return CaptionIs("Tonvale - COM1 gone, waiting for it"); }));
    First.reset();

    testing::PtyPair Stranger;
    Devices.AddUsbTty(std::filesystem::path(Stranger.SlavePath()).filename(), {"1a86", "7523", ""});
    std::filesystem::create_symlink(Stranger.SlavePath(), Link);
    const QString Found = QString::fromStdString(
        "COM1: " + Link.string() + " is now another device (1a86:7523), not using it");
    ASSERT_TRUE(RunUntil([&] { return Log.Has(Found); }));
    RunFor(600ms);
    EXPECT_EQ(Window->windowTitle(), "Tonvale - COM1 gone, waiting for it");
    EXPECT_EQ(Stranger.Read(1, 50ms), "");
}

} // namespace
} // namespace tonvale
