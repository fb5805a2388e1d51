// The pacing of serial writes, on a fake clock: given a line's rate and a
// run of writes, never more than the bound in flight when a write starts, no
// wait at all while the line has room, and the line's own rate overall.

#include "device/platform/line_pacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::LineBytesPerSecond;
using platform::LinePacer;
using platform::LineSettings;
using Duration = LinePacer::Duration;
using TimePoint = LinePacer::TimePoint;
using Seconds = std::chrono::duration<double>;

LineSettings Line(std::int32_t Baud, std::uint8_t ByteSize = 8, std::uint8_t Parity = 0,
                  std::uint8_t StopBits = 0) {
    LineSettings Settings;
    Settings.BaudRate = Baud;
    Settings.ByteSize = ByteSize;
    Settings.Parity = Parity;
    Settings.StopBits = StopBits;
    return Settings;
}

// The pieces of one three-band update: for each band a coefficient block and
// a load word, each as start marker, payload and end marker.
const std::vector<std::size_t> BandUpdate{2, 24, 2, 2, 8, 2, 2, 24, 2, 2, 8, 2, 2, 24, 2, 2, 8, 2};

// A driver's output queue that empties at its own rate: the line's, or a
// slower one when the peer holds it back.
class FakeDriver {
public:
    explicit FakeDriver(double BytesPerSecond) : FRate(BytesPerSecond) {}

    void Take(TimePoint Now, std::size_t Count) {
        FHeld = Queued(Now) + static_cast<double>(Count);
        FAt = Now;
    }
    double Queued(TimePoint Now) const {
        return std::max(0.0, FHeld - Seconds(Now - FAt).count() * FRate);
    }

private:
    double FRate;
    double FHeld = 0;
    TimePoint FAt{};
};

struct PaceCase {
    const char* Name;
    LineSettings Settings;
    double LineRate;                  // bytes per second the settings give
    std::vector<std::size_t> Writes;  // repeated until Total bytes are written
    Duration Gap;                     // the caller's own time between two writes
    std::optional<double> DriverRate; // a driver that reports its queue, and its pace
    double ExpectedRate;              // bytes per second over the run
    bool ExpectWaits;
    double DriverUnit = 1; // the driver counts its queue in these
};

void PrintTo(const PaceCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Pacing : public ::testing::TestWithParam<PaceCase> {};

// Runs the writes as a backend does: ask, wait, ask again, write.
TEST_P(Pacing, BoundHeldNoWaitWithRoomAndTheLinesRate) {
    const PaceCase& Case = GetParam();
    ASSERT_DOUBLE_EQ(LineBytesPerSecond(Case.Settings), Case.LineRate);
    LinePacer Pacer;
    TimePoint Now{};
    Pacer.SetRate(Now, LineBytesPerSecond(Case.Settings));
    FakeDriver Driver(Case.DriverRate.value_or(Case.LineRate));
    const auto Reported = [&]() -> std::optional<std::size_t> {
        if (!Case.DriverRate)
            return std::nullopt;
        const auto Units =
            static_cast<std::size_t>(std::ceil(Driver.Queued(Now) / Case.DriverUnit));
        return Units * Case.DriverUnit;
    };

    constexpr std::size_t Total = 50000;
    std::size_t Sent = 0;
    std::size_t Waits = 0;
    std::size_t MostInFlight = 0;
    for (std::size_t I = 0; Sent < Total; ++I) {
        for (Duration Wait; (Wait = Pacer.WaitBefore(Now, Reported())) > Duration::zero();) {
            ASSERT_GT(Pacer.InFlight(Now, Reported()), Pacer.Bound()) << "waits with room";
            // Not a tick longer than needed, where the clock alone decides.
            if (!Case.DriverRate) {
                EXPECT_GT(Pacer.InFlight(Now + Wait - 1ns, std::nullopt), Pacer.Bound());
            }
            Now += Wait;
            ++Waits;
        }
        const std::size_t InFlight = Pacer.InFlight(Now, Reported());
        ASSERT_LE(InFlight, Pacer.Bound()) << "write " << I;
        MostInFlight = std::max(MostInFlight, InFlight);
        const std::size_t Count = Case.Writes[I % Case.Writes.size()];
        Pacer.Sent(Now, Count);
        Driver.Take(Now, Count);
        Sent += Count;
        Now += Case.Gap;
    }
    EXPECT_EQ(Waits > 0, Case.ExpectWaits);
    // What has left the line by now, over the time it took.
    const std::size_t Carried = Sent - Pacer.InFlight(Now, Reported());
    const double Elapsed = Seconds(Now - TimePoint{}).count();
    EXPECT_NEAR(static_cast<double>(Carried) / Elapsed, Case.ExpectedRate,
                Case.ExpectedRate * 0.01);
    if (Case.ExpectWaits) {
        EXPECT_GE(MostInFlight + 30, Pacer.Bound()) << "the line was kept short of its bound";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Pacing,
    ::testing::Values(
        // Back-to-back updates run at the line's rate.
        PaceCase{"Sweep115200", Line(115200), 11520, BandUpdate, 0ns, std::nullopt, 11520, true},
        PaceCase{"Sweep9600", Line(9600), 960, BandUpdate, 0ns, std::nullopt, 960, true},
        PaceCase{"TwoStopBits", Line(115200, 8, 0, 2), 115200 / 11.0, BandUpdate, 0ns, std::nullopt,
                 115200 / 11.0, true},
        PaceCase{"SevenEvenOne", Line(57600, 7, 2), 5760, BandUpdate, 0ns, std::nullopt, 5760,
                 true},
        // Frames larger than the bound, as the codec set-up sends.
        PaceCase{"LargeWrites", Line(115200), 11520, {585}, 0ns, std::nullopt, 11520, true},
        // A caller slower than the line never waits: 120 bytes every 20 ms
        // is 6,000 B/s on a line of 11,520.
        PaceCase{"RoomOnTheLine", Line(115200), 11520, {120}, 20ms, std::nullopt, 6000, false},
        PaceCase{"RoomInBursts", Line(115200), 11520, {240}, 25ms, std::nullopt, 9600, false},
        // A driver that reports its queue and empties at the line's rate.
        PaceCase{"DriverAtLineRate", Line(115200), 11520, BandUpdate, 0ns, 11520.0, 11520, true},
        // A driver that counts its queue in whole 1,280-byte buffers and
        // empties them at once: the clock paces.
        PaceCase{"DriverCountsBuffers", Line(115200), 11520, BandUpdate, 0ns, 1e9, 11520, true,
                 1280},
        // A peer that takes half the line's rate: only the driver's queue
        // shows it, and the writes follow it.
        PaceCase{"DriverHeldBack", Line(115200), 11520, BandUpdate, 0ns, 5760.0, 5760, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct BitsCase {
    const char* Name;
    LineSettings Settings;
    double BytesPerSecond;
};

class LineRate : public ::testing::TestWithParam<BitsCase> {};

TEST_P(LineRate, CountsStartDataParityAndStopBits) {
    EXPECT_DOUBLE_EQ(LineBytesPerSecond(GetParam().Settings), GetParam().BytesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Settings, LineRate,
                         ::testing::Values(BitsCase{"EightNoneOne", Line(115200), 11520},
                                           BitsCase{"OneAndAHalfStopBits", Line(115200, 8, 0, 1),
                                                    115200 / 10.5},
                                           BitsCase{"EightOddTwo", Line(19200, 8, 1, 2), 1600},
                                           BitsCase{"NoRate", Line(0), 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct FormatCase {
    const char* Name;
    LineSettings Settings;
    bool Taken;
};

class LineFormat : public ::testing::TestWithParam<FormatCase> {};

// The rules both backends apply before they touch the driver.
TEST_P(LineFormat, IsOneThatASerialPortTakes) {
    EXPECT_EQ(platform::IsLineFormat(GetParam().Settings), GetParam().Taken);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineFormat,
    ::testing::Values(FormatCase{"EightNoneOne", Line(115200), true},
                      FormatCase{"FiveBits", Line(115200, 5), true},
                      FormatCase{"FourBits", Line(115200, 4), false},
                      FormatCase{"NineBits", Line(115200, 9), false},
                      FormatCase{"OddParity", Line(115200, 8, platform::OddParity), true},
                      FormatCase{"EvenParityTwoStopBits",
                                 Line(115200, 8, platform::EvenParity, platform::TwoStopBits),
                                 true},
                      FormatCase{"MarkParity", Line(115200, 8, 3), false},
                      FormatCase{"OneAndAHalfStopBits", Line(115200, 8, 0, 1), false},
                      FormatCase{"ThreeStopBits", Line(115200, 8, 0, 3), false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A write larger than the bound goes at once on an idle line; the next one
// waits until the line has carried all but the bound of it.
TEST(LinePacer, WriteLargerThanTheBoundGoesAtOnceAndTheNextWaitsForItsExcess) {
    LinePacer Pacer;
    const TimePoint Start = TimePoint{} + 1s;
    Pacer.SetRate(Start, 11520);
    EXPECT_EQ(Pacer.WaitBefore(Start, std::nullopt), Duration::zero());
    Pacer.Sent(Start, 585);
    EXPECT_EQ(Pacer.InFlight(Start, std::nullopt), 585u);
    const Duration Wait = Pacer.WaitBefore(Start, std::nullopt);
    EXPECT_NEAR(Seconds(Wait).count(), (585.0 - 240.0) / 11520.0, 1e-6);
    EXPECT_EQ(Pacer.InFlight(Start + Wait, std::nullopt), 240u);
    // Idle for longer than its line time, the line is empty again.
    EXPECT_EQ(Pacer.InFlight(Start + 60ms, std::nullopt), 0u);
}

// The driver's count wins where it is the larger, and only there.
TEST(LinePacer, InFlightIsTheLargerOfClockAndDriver) {
    LinePacer Pacer;
    const TimePoint Start{};
    Pacer.SetRate(Start, 11520);
    Pacer.Sent(Start, 4000);
    const TimePoint Later = Start + 200ms; // the clock has sent 2,304 of them
    // A peer that holds the line back: the driver still has 3,000.
    EXPECT_EQ(Pacer.InFlight(Later, 3000), 3000u);
    EXPECT_NEAR(Seconds(Pacer.WaitBefore(Later, 3000)).count(), (3000.0 - 240.0) / 11520, 1e-6);
    // A driver that has sent more than the clock says does not shorten it.
    EXPECT_EQ(Pacer.InFlight(Later, 1000), 1696u);
    EXPECT_EQ(Pacer.WaitBefore(Later + 1s, 240), Duration::zero());
}

// A driver that counts whole buffers (1,280 bytes for each busy one) is not
// believed beyond what it was given since it last counted less.
TEST(LinePacer, DriverCountBeyondWhatItWasGivenIsNotBelieved) {
    LinePacer Pacer;
    const TimePoint Start{};
    Pacer.SetRate(Start, 11520);
    EXPECT_EQ(Pacer.WaitBefore(Start, 0), Duration::zero());
    Pacer.Sent(Start, 24);
    EXPECT_EQ(Pacer.InFlight(Start, 1280), 24u);
    EXPECT_EQ(Pacer.WaitBefore(Start, 1280), Duration::zero());
    Pacer.Sent(Start + 1ms, 200);
    EXPECT_EQ(Pacer.InFlight(Start + 1ms, 1280), 224u);
    // Its buffer went out: the count falls to 0, and from then on only what
    // it takes anew can be in it.
    EXPECT_EQ(Pacer.InFlight(Start + 2ms, 0), 201u); // the clock's count
    Pacer.Sent(Start + 2ms, 30);
    EXPECT_EQ(Pacer.WaitBefore(Start + 2ms, 1280), Duration::zero());
}

// A port set to another rate paces at that rate from then on; what was
// already sent keeps its bytes.
TEST(LinePacer, NewRateAppliesToWhatTheClockStillHolds) {
    LinePacer Pacer;
    const TimePoint Start{};
    Pacer.SetRate(Start, 11520);
    Pacer.Sent(Start, 1200);
    Pacer.SetRate(Start + 50ms, 960); // 9600 baud
    EXPECT_NEAR(static_cast<double>(Pacer.InFlight(Start + 50ms, std::nullopt)), 1200 - 576, 1);
    EXPECT_NEAR(Seconds(Pacer.WaitBefore(Start + 50ms, std::nullopt)).count(),
                (1200.0 - 576.0 - 240.0) / 960.0, 1e-6);
}

TEST(LinePacer, WithoutARateOrAfterARestartNothingWaits) {
    LinePacer Unknown;
    const TimePoint Start{};
    Unknown.Sent(Start, 100000);
    EXPECT_EQ(Unknown.WaitBefore(Start, 100000), Duration::zero());

    LinePacer Pacer;
    Pacer.SetRate(Start, 11520);
    Pacer.Sent(Start, 18000);
    ASSERT_GT(Pacer.WaitBefore(Start, std::nullopt), 1s);
    Pacer.Restart();
    EXPECT_EQ(Pacer.WaitBefore(Start, std::nullopt), Duration::zero());
    EXPECT_EQ(Pacer.InFlight(Start, std::nullopt), 0u);
}

} // namespace
} // namespace tonvale
