// The paced writer over a fake driver and a fake clock: the stall bound, the
// at-once failures while the line stays stalled, the recovery, a driver that
// counts whole buffers and one held back by its peer. Each case runs with a
// driver whose writes return at once and that is waited on for room (as on
// POSIX), and with one whose writes wait for room by themselves (as on Win32).

#include "device/platform/paced_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::PacedLine;
using platform::PacedWriter;
using platform::StallTime;
using Duration = PacedLine::Duration;
using TimePoint = PacedLine::TimePoint;
using Seconds = std::chrono::duration<double>;
using Outcome = PacedWriter::Outcome;

constexpr double LineRate = 11520; // 115200 baud, 8N1
constexpr std::size_t Bound = platform::LinePacer::DefaultBound;

// A driver that holds up to Capacity bytes, and a peer that takes them at
// PeerRate while it reads. Time passes only in its calls.
class FakeSystem final : public PacedLine {
public:
    explicit FakeSystem(bool WriteWaits) : FWriteWaits(WriteWaits) {}

    double PeerRate = LineRate;
    bool PeerReads = true;
    std::size_t Capacity = 4096;
    bool CountsQueue = true;
    std::size_t Unit = 1; // the driver counts its queue in these
    // The driver frees room for new bytes only in chunks of this size (a USB
    // adapter's buffers), while its queue drains onto the wire byte by byte.
    std::size_t RoomChunk = 1;
    // When a peer that stopped reading starts again.
    std::optional<TimePoint> ResumeAt;
    // The most the driver held when the first piece of a write was handed
    // to it; FirstPiece marks a new write.
    std::size_t MostHeldAtWrite = 0;
    bool FirstPiece = false;
    // A write returns only once its bytes are on the wire and queues
    // nothing, as a Win32 driver without a queue of its own does.
    bool OnTheWire = false;

    std::optional<std::size_t> Queued() override {
        if (!CountsQueue)
            return std::nullopt;
        const auto Units = static_cast<std::size_t>(std::ceil(FHeld / static_cast<double>(Unit)));
        return Units * Unit;
    }
    bool Write(const char*, std::size_t Count, Duration Timeout, std::size_t& Taken) override {
        if (std::exchange(FirstPiece, false))
            MostHeldAtWrite = std::max(MostHeldAtWrite, Held());
        if (OnTheWire) {
            Pass(std::chrono::duration_cast<Duration>(Seconds(Count / PeerRate)));
            Taken = Count;
            return true;
        }
        if (FWriteWaits)
            PassUntilRoom(std::max<Duration>(Timeout, 1ms));
        Taken = std::min(Count, Room());
        FHeld += static_cast<double>(Taken);
        return true;
    }
    bool WaitWritable(Duration Timeout) override {
        if (!FWriteWaits)
            PassUntilRoom(Timeout);
        return true;
    }
    double BytesPerSecond() override { return LineRate; }
    TimePoint Now() override { return FNow; }
    void Sleep(Duration Time) override { Pass(Time); }

    void Pass(Duration Time) {
        if (PeerReads)
            FHeld = std::max(0.0, FHeld - Seconds(Time).count() * PeerRate);
        FNow += Time;
        if (ResumeAt && FNow >= *ResumeAt)
            PeerReads = true;
    }
    std::size_t Held() const { return static_cast<std::size_t>(std::ceil(FHeld)); }

private:
    std::size_t Room() const {
        const auto Chunks =
            static_cast<std::size_t>(std::ceil(FHeld / static_cast<double>(RoomChunk)));
        return Capacity - std::min(Capacity, Chunks * RoomChunk);
    }
    void PassUntilRoom(Duration Timeout) {
        for (Duration Waited{}; Room() == 0 && Waited < Timeout; Waited += 1ms)
            Pass(1ms);
    }

    bool FWriteWaits;
    double FHeld = 0;
    TimePoint FNow = TimePoint{} + 1h;
};

class PacedWrites : public ::testing::TestWithParam<bool> {
protected:
    Outcome Write(std::size_t Count) {
        const std::string Data(Count, 'x');
        System.FirstPiece = true;
        return Writer.Write(System, Data.data(), Data.size(), Written);
    }
    // The fake time that Write(Count) took.
    Duration Timed(std::size_t Count, Outcome& Result) {
        const TimePoint Start = System.Now();
        Result = Write(Count);
        return System.Now() - Start;
    }
    // A peer that stopped reading, and a write that has run into it.
    void Stall() {
        System.Capacity = 1000;
        System.PeerReads = false;
        ASSERT_EQ(Write(1000), Outcome::Done);
        ASSERT_EQ(Write(585), Outcome::Stalled);
    }

    FakeSystem System{GetParam()};
    PacedWriter Writer;
    std::size_t Written = 0;
};

// However the driver tells it (its queue, or only that it takes nothing),
// a write ends one stall time after the line last moved, and not later.
TEST_P(PacedWrites, FailsOneStallTimeAfterTheLineLastMoved) {
    for (const bool CountsQueue : {true, false}) {
        SCOPED_TRACE(CountsQueue ? "the driver counts its queue" : "the driver counts nothing");
        System = FakeSystem(GetParam());
        Writer = PacedWriter();
        System.CountsQueue = CountsQueue;
        System.Capacity = 1000;
        System.PeerReads = false;
        ASSERT_EQ(Write(585), Outcome::Done);
        Outcome Result{};
        const Duration Took = Timed(585, Result);
        EXPECT_EQ(Result, Outcome::Stalled);
        EXPECT_GE(Took, StallTime);
        EXPECT_LE(Took, StallTime + 2 * PacedWriter::RecheckInterval);
        // Where only the clock paces, the write takes what fits before it stalls.
        EXPECT_EQ(Written, CountsQueue ? 0u : 415u);
        EXPECT_TRUE(Writer.Stalled());
    }
}

TEST_P(PacedWrites, WhileStalledFailsAtOnceUnlessTheFirstTryIsTaken) {
    Stall();
    for (int I = 0; I < 3; ++I) {
        Outcome Result{};
        EXPECT_LE(Timed(120, Result), 1ms);
        EXPECT_EQ(Result, Outcome::Stalled);
        EXPECT_EQ(Written, 0u);
    }
}

// A peer that reads again, however slowly, gives the line a whole stall time
// and its pacing back: the next write waits until little is in flight, and
// goes whole.
TEST_P(PacedWrites, ALineThatMovesAgainIsPacedAndGetsAWholeStallTime) {
    Stall();
    System.PeerReads = true;
    System.PeerRate = 2000; // a fifth of the line's rate
    System.Pass(10ms);
    System.MostHeldAtWrite = 0;
    Outcome Result{};
    const Duration Took = Timed(585, Result);
    EXPECT_EQ(Result, Outcome::Done);
    EXPECT_EQ(Written, 585u);
    EXPECT_LE(System.MostHeldAtWrite, Bound) << "a recovered line was not paced";
    EXPECT_GE(Took, 300ms); // (980 - 240) bytes at 2,000 B/s
    EXPECT_FALSE(Writer.Stalled());
}

// A driver that cannot count its queue (a pseudo-terminal) shows the line
// moving only by taking bytes; once it has, the line is no longer stalled:
// the next write is paced again.
TEST_P(PacedWrites, ALineThatTakesBytesAgainIsNoLongerStalled) {
    System.CountsQueue = false;
    Stall();
    System.PeerReads = true;
    System.Pass(100ms);
    EXPECT_EQ(Write(2000), Outcome::Done);
    System.MostHeldAtWrite = 0;
    EXPECT_EQ(Write(2000), Outcome::Done);
    EXPECT_EQ(Written, 2000u);
    EXPECT_FALSE(Writer.Stalled());
    EXPECT_LE(System.MostHeldAtWrite, Bound) << "the line that moved was still taken for stalled";
}

// Some drivers count each busy USB buffer as full: never more is believed
// than they were given, so small writes go at the line's rate, no slower.
TEST_P(PacedWrites, ADriverThatCountsWholeBuffersIsPacedByTheClock) {
    System.Unit = 4096;
    System.Capacity = 1 << 20;
    System.PeerRate = 1e9; // it empties each buffer at once
    const TimePoint Start = System.Now();
    constexpr int Writes = 200;
    for (int I = 0; I < Writes; ++I)
        ASSERT_EQ(Write(120), Outcome::Done) << "write " << I;
    const double Took = Seconds(System.Now() - Start).count();
    const double LineTime = (Writes * 120.0 - Bound) / LineRate;
    EXPECT_NEAR(Took, LineTime, LineTime * 0.02);
}

// A peer that takes half the line's rate, or holds the line for less than the
// stall time: only the driver's queue shows it, and the writes wait for it
// without failing.
TEST_P(PacedWrites, ADriverHeldBackByItsPeerIsFollowedNotTakenForStalled) {
    System.PeerRate = LineRate / 2;
    const TimePoint Start = System.Now();
    constexpr int Writes = 40;
    for (int I = 0; I < Writes; ++I)
        ASSERT_EQ(Write(585), Outcome::Done) << "write " << I;
    const double Took = Seconds(System.Now() - Start).count();
    const double PeerTime = (Writes * 585.0 - 585.0 - Bound) / System.PeerRate;
    EXPECT_NEAR(Took, PeerTime, PeerTime * 0.05);
    EXPECT_LE(System.MostHeldAtWrite, Bound);

    // The peer holds the line for 800 ms, then reads again.
    System.PeerReads = false;
    System.ResumeAt = System.Now() + 800ms;
    Outcome Result{};
    EXPECT_GE(Timed(585, Result), 800ms);
    EXPECT_EQ(Result, Outcome::Done);
}

// A peer so slow that the queue takes longer than the stall time to get
// down to the bound: the queue keeps draining, so the line is moving.
TEST_P(PacedWrites, ASlowButMovingLineIsNeverTakenForStalled) {
    System.PeerRate = 200;
    Outcome Result{};
    for (int I = 0; I < 3; ++I) {
        const Duration Took = Timed(585, Result);
        ASSERT_EQ(Result, Outcome::Done) << "write " << I;
        if (I > 0) {
            EXPECT_GT(Took, StallTime);
        }
    }
}

// A slow adapter frees room in 512-byte chunks, one every 1.7 s at 300 B/s:
// longer than the stall time passes with no room, but its queue drains all
// the while, so a write of one byte more than it holds completes.
TEST_P(PacedWrites, AQueueThatDrainsWhileNoRoomIsFreedIsNotStalled) {
    System.RoomChunk = 512;
    System.PeerRate = 300;
    Outcome Result{};
    const Duration Took = Timed(System.Capacity + 1, Result);
    EXPECT_EQ(Result, Outcome::Done);
    EXPECT_EQ(Written, System.Capacity + 1);
    EXPECT_GT(Took, StallTime);
    EXPECT_FALSE(Writer.Stalled());
}

// A drain waits for the queue as long as it moves, however slowly, and
// gives up one stall time after it last moved; a driver that counts nothing
// has nothing to wait for.
TEST_P(PacedWrites, ADrainWaitsWhileTheQueueMovesAndEndsOneStallTimeAfterItStops) {
    struct TCase {
        const char* Name;
        bool CountsQueue;
        double PeerRate; // 0: the peer stopped reading
        Outcome Expected;
        Duration AtLeast;
        Duration AtMost;
    };
    const Duration LineTimeOf1000 = std::chrono::duration_cast<Duration>(Seconds(1000 / LineRate));
    const TCase Cases[] = {
        {"a working line", true, LineRate, Outcome::Done, LineTimeOf1000 - 10ms,
         LineTimeOf1000 + 10ms},
        // 1000 bytes at 500 B/s: two seconds, longer than the stall time.
        {"a slow line", true, 500, Outcome::Done, 2s - 10ms, 2s + 10ms},
        {"a peer that stopped", true, 0, Outcome::Stalled, StallTime, StallTime + 10ms},
        {"a driver that counts nothing", false, 0, Outcome::Done, 0ms, 0ms},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        System = FakeSystem(GetParam());
        Writer = PacedWriter();
        System.CountsQueue = Case.CountsQueue;
        System.PeerRate = Case.PeerRate;
        System.PeerReads = Case.PeerRate > 0;
        System.Capacity = 2000;
        // The whole write in the driver at once, as a pseudo-terminal or a
        // large buffer takes it.
        System.PeerReads = false;
        ASSERT_EQ(Write(1000), Outcome::Done);
        System.PeerReads = Case.PeerRate > 0;
        const TimePoint Start = System.Now();
        EXPECT_EQ(Writer.Drain(System), Case.Expected);
        const Duration Took = System.Now() - Start;
        EXPECT_GE(Took, Case.AtLeast);
        EXPECT_LE(Took, Case.AtMost);
        EXPECT_EQ(Writer.Stalled(), Case.Expected == Outcome::Stalled);
    }
}

// A write that returns once its bytes are on the wire has already spent
// their line time: the pace counts from its start, so the next write does
// not wait for them a second time.
TEST(PacedWritesOnTheWire, TheNextWriteDoesNotWaitForBytesAlreadySent) {
    FakeSystem System(true);
    System.OnTheWire = true;
    System.CountsQueue = false;
    PacedWriter Writer;
    std::size_t Written = 0;
    const std::string First(2 * Bound, 'x');
    ASSERT_EQ(Writer.Write(System, First.data(), First.size(), Written), Outcome::Done);
    const std::string Next(120, 'x');
    const TimePoint Start = System.Now();
    ASSERT_EQ(Writer.Write(System, Next.data(), Next.size(), Written), Outcome::Done);
    EXPECT_LE(Seconds(System.Now() - Start).count(), Next.size() / LineRate + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Drivers, PacedWrites, ::testing::Bool(), [](const auto& Info) {
    return std::string(Info.param ? "WriteWaitsForRoom" : "WaitedOnForRoom");
});

} // namespace
} // namespace tonvale
