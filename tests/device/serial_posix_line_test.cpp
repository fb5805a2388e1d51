// The POSIX backend: the line settings on a real pseudo-terminal, closing,
// and writes that neither stop short nor wait for ever.

#include "device/platform/posix/posix_output_drain.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/byte_text.h"
#include "support/elapsed.h"
#include "support/pty_pair.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/time.h>
#include <termios.h>
#include <thread>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::InvalidPortHandle;
using platform::SystemBackend;
using testing::ComEnvironment;
using testing::Pattern;
using testing::PtyPair;
using testing::Since;
using Clock = std::chrono::steady_clock;
using testing::Exclusive;

// Everything that a peer which had stopped reading has let pile up.
ByteString DrainPeer(PtyPair& Line) {
    ByteString All;
    for (ByteString Chunk; !(Chunk = Line.Read(1 << 20, 100ms)).empty();)
        All += Chunk;
    return All;
}

// An output queue that drains after a number of checks, or never; its pauses
// are counted, not slept, so the bound shows without timing anything.
class FakeQueue final : public platform::posix::OutputQueue {
public:
    FakeQueue(int Queued, int DrainsAfterChecks)
        : FQueued(Queued), FDrainsAfter(DrainsAfterChecks) {}
    int Queued() override { return ++Checks > FDrainsAfter && FDrainsAfter >= 0 ? 0 : FQueued; }
    void Discard() override { ++Discards; }
    void Pause(std::chrono::milliseconds Time) override { Paused += Time; }

    int Checks = 0;
    int Discards = 0;
    std::chrono::milliseconds Paused{0};

private:
    int FQueued;
    int FDrainsAfter; // -1: never
};

struct DrainCase {
    const char* What;
    int Queued;
    int DrainsAfterChecks;
    bool Discards;
};

class CloseDrain : public ::testing::TestWithParam<DrainCase> {};

// A stuck line gets a bounded wait, well under a second, and then loses what
// it holds, so the driver's close has nothing left to wait for.
TEST_P(CloseDrain, WaitsABoundedTimeThenDiscardsWhatIsLeft) {
    FakeQueue Queue(GetParam().Queued, GetParam().DrainsAfterChecks);
    EXPECT_EQ(platform::posix::DrainOrDiscard(Queue), GetParam().Discards);
    EXPECT_EQ(Queue.Discards, GetParam().Discards ? 1 : 0);
    EXPECT_LE(Queue.Paused, platform::posix::CloseDrainTime);
    EXPECT_LT(platform::posix::CloseDrainTime, 1s);
    if (GetParam().Discards) {
        EXPECT_GE(Queue.Paused, platform::posix::CloseDrainTime - platform::posix::CloseDrainCheck);
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, CloseDrain,
                         ::testing::Values(DrainCase{"Empty", 0, -1, false},
                                           DrainCase{"Unknown", -1, -1, false},
                                           DrainCase{"DrainsInTime", 4096, 5, false},
                                           DrainCase{"Stuck", 4096, -1, true}),
                         [](const auto& Info) { return std::string(Info.param.What); });

// A pseudo-terminal reports nothing queued: what was written just before the
// close must still reach the peer, not be discarded.
TEST_F(Exclusive, WhatWasWrittenJustBeforeTheCloseReachesThePeer) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    const ByteString Sent = Pattern(3000);
    ASSERT_TRUE(WriteComPort(Sent));
    ASSERT_TRUE(CloseComPort());
    EXPECT_EQ(Line.Read(Sent.size()).size(), Sent.size());
}

// ---- Line settings ------------------------------------------------------

class Settings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenComPort(1)); }
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

TEST_F(Settings, ConfiguredLineIsRawEightNoneOneWithoutFlowControl) {
    ASSERT_NE(Line.SlaveSettings().c_lflag & ICANON, 0u) << "the pty starts out cooked";
    ASSERT_TRUE(ConfigureComPort(115200));
    const termios T = Line.SlaveSettings();

    EXPECT_EQ(T.c_lflag & (ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN), 0u);
    EXPECT_EQ(T.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK |
                           INPCK | IGNBRK),
              0u);
    EXPECT_EQ(T.c_oflag & OPOST, 0u);
    EXPECT_EQ(T.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(T.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(T.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(cfgetospeed(&T), B115200);
    EXPECT_EQ(cfgetispeed(&T), B115200);
    EXPECT_EQ(T.c_cc[VSTART], _POSIX_VDISABLE);
    EXPECT_EQ(T.c_cc[VSTOP], _POSIX_VDISABLE);
    EXPECT_EQ(T.c_cc[VMIN], 1);
    EXPECT_EQ(T.c_cc[VTIME], 0);
}

struct FormatCase {
    const char* What;
    std::function<void(platform::LineSettings&)> Change;
    bool Applies;
};

class LineFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

// A pseudo-terminal always carries 8 data bits without parity: a request for
// anything else is taken by tcsetattr and dropped by the driver, and only the
// read-back shows it.
TEST_P(LineFormat, SettingsTheDriverDoesNotHoldFail) {
    const platform::PortHandle Port = SystemBackend().OpenPort("COM1");
    ASSERT_NE(Port, InvalidPortHandle);
    platform::LineSettings Wanted;
    Wanted.BaudRate = 115200;
    GetParam().Change(Wanted);
    EXPECT_EQ(SystemBackend().SetLineSettings(Port, Wanted), GetParam().Applies);
    if (GetParam().Applies) {
        platform::LineSettings Read;
        ASSERT_TRUE(SystemBackend().GetLineSettings(Port, Read));
        EXPECT_EQ(Read.BaudRate, Wanted.BaudRate);
        EXPECT_EQ(Read.ByteSize, Wanted.ByteSize);
        EXPECT_EQ(Read.Parity, Wanted.Parity);
        EXPECT_EQ(Read.StopBits, Wanted.StopBits);
        EXPECT_EQ(Read.XonChar, Wanted.XonChar);
        EXPECT_EQ(Read.XoffChar, Wanted.XoffChar);
    }
    EXPECT_TRUE(SystemBackend().ClosePort(Port));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LineFormat,
    ::testing::Values(
        FormatCase{"EightNoneOne", [](platform::LineSettings&) {}, true},
        FormatCase{"TwoStopBits",
                   [](platform::LineSettings& S) { S.StopBits = platform::TwoStopBits; }, true},
        FormatCase{"XonXoffCharacters",
                   [](platform::LineSettings& S) {
                       S.XonChar = 0x11;
                       S.XoffChar = 0x13;
                   },
                   true},
        FormatCase{"EvenParity", [](platform::LineSettings& S) { S.Parity = platform::EvenParity; },
                   false},
        FormatCase{"SevenBits", [](platform::LineSettings& S) { S.ByteSize = 7; }, false},
        FormatCase{"NineBits", [](platform::LineSettings& S) { S.ByteSize = 9; }, false},
        FormatCase{"MarkParity", [](platform::LineSettings& S) { S.Parity = 3; }, false},
        FormatCase{"OneAndAHalfStopBits", [](platform::LineSettings& S) { S.StopBits = 1; }, false},
        FormatCase{"NonStandardRate", [](platform::LineSettings& S) { S.BaudRate = 100000; },
                   false}),
    [](const auto& Info) { return std::string(Info.param.What); });

// ---- Writes -------------------------------------------------------------

class Writes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenComPort(1));
        ASSERT_TRUE(ConfigureComPort(115200));
    }
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

// A peer that stops reading: the write gives up once the line has taken
// nothing for a second, the next one gives up at once, and as soon as the
// peer reads again, writes go through as before.
TEST_F(Writes, StalledPeerFailsTheWriteAfterASecondThenAtOnceUntilItReadsAgain) {
    const ByteString Flood = Pattern(1 << 20); // far more than the pty holds
    auto Start = Clock::now();
    EXPECT_FALSE(WriteComPort(Flood));
    const auto FirstFailure = Since(Start);
    EXPECT_GE(FirstFailure, 950ms);
    EXPECT_LT(FirstFailure, 5000ms);

    Start = Clock::now();
    std::size_t MoreTaken = 0;
    const TComResult More = WriteComPort("more", MoreTaken);
    EXPECT_LT(Since(Start), 300ms) << "a write on a stalled line waited again";
    // The one try takes bytes only if the line has moved again meanwhile, as
    // it may on a busy machine that runs the kernel's pty flush late.
    if (MoreTaken == 0) {
        EXPECT_EQ(More.Error().Fault, platform::PortFault::Stalled);
    }

    const ByteString Accepted = DrainPeer(Line);
    const std::size_t FromFlood = Accepted.size() - std::min(Accepted.size(), MoreTaken);
    EXPECT_GT(FromFlood, 0u);
    EXPECT_TRUE(Accepted == Flood.substr(0, FromFlood) + ByteString("more").substr(0, MoreTaken))
        << "the line reordered bytes";
    EXPECT_TRUE(WriteComPort("again"));
    EXPECT_EQ(Line.Read(5), "again");
}

TEST_F(Writes, VanishedPeerFailsWritesAtOnce) {
    Line.CloseMaster();
    const auto Start = Clock::now();
    EXPECT_FALSE(WriteComPort(Pattern(100000)));
    EXPECT_FALSE(WriteComPort("x"));
    EXPECT_LT(Since(Start), 300ms);
    std::int32_t Count = 7;
    EXPECT_FALSE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
}

void IgnoreSignal(int) {}

// Interrupted waits inside a long write are continued: with a timer signal
// firing every millisecond and a slow reader, the write still completes.
TEST_F(Writes, InterruptedWriteIsContinued) {
    struct sigaction Action {};
    Action.sa_handler = IgnoreSignal; // no SA_RESTART: calls return EINTR
    struct sigaction Old {};
    ASSERT_EQ(::sigaction(SIGALRM, &Action, &Old), 0);
    const ByteString Data = Pattern(300000);
    ByteString Received;
    std::thread Peer([&] {
        sigset_t Alarm;
        sigemptyset(&Alarm);
        sigaddset(&Alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &Alarm, nullptr);
        while (Received.size() < Data.size()) {
            const ByteString Chunk =
                Line.Read(std::min<std::size_t>(8192, Data.size() - Received.size()), 2000ms);
            if (Chunk.empty())
                break;
            Received += Chunk;
            std::this_thread::sleep_for(1ms);
        }
    });
    itimerval Every{{0, 1000}, {0, 1000}};
    ::setitimer(ITIMER_REAL, &Every, nullptr);
    const bool Written = WriteComPort(Data);
    itimerval Off{};
    ::setitimer(ITIMER_REAL, &Off, nullptr);
    Peer.join();
    ::sigaction(SIGALRM, &Old, nullptr);
    EXPECT_TRUE(Written);
    EXPECT_TRUE(Received == Data);
}

} // namespace
} // namespace tonvale
