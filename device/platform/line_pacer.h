#pragma once

// Keeps a serial write from running far ahead of the line. A driver takes
// many kilobytes at once, so "written" is not "sent", and whatever is
// written next (a Mute, say) would wait behind all of it. Before each
// write PacedWriter asks WaitBefore how long to wait, sleeps that long, and
// reports what the driver took with Sent.
//
// The bytes in flight are the larger of two counts: a line clock (bytes sent
// minus the time since, at the line's rate) and the driver's own output
// queue, where the backend can read it (TIOCOUTQ, COMSTAT.cbOutQue). A
// pseudo-terminal reports no queue, so there only the clock paces; a real
// UART held up by its peer reports a queue that the clock cannot know of.
//
// Portable and free of clocks of its own: every call takes the time, so a
// test can run any sequence of writes without waiting. PacedWriter keeps one
// per open port.

#include "device/platform/serial_platform.h"

#include <chrono>
#include <cstddef>
#include <optional>

namespace tonvale::platform {

// Bytes per second on the wire for these settings: a start bit, the data
// bits, the parity bit if any and the stop bits per byte. 0 for a rate of 0.
double LineBytesPerSecond(const LineSettings& Settings);

class LinePacer {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = Clock::duration;

    // About two three-band updates (120 bytes each): enough to keep the line
    // busy across the gaps between the program's writes, small enough that
    // what comes next is on the line within about 20 ms at 115200 baud.
    static constexpr std::size_t DefaultBound = 240;
    // How often a write held by the driver's queue counts it again: some
    // drivers' counts fall in steps, sooner than the line's rate would say.
    static constexpr Duration DriverRecheck = std::chrono::milliseconds(2);

    LinePacer() = default;
    explicit LinePacer(std::size_t Bound) : FBound(Bound) {}

    // The line's pace from Now on, in bytes per second (LineBytesPerSecond).
    // The bytes the clock still holds stay, and leave at the new rate. 0, the
    // state before the first call, means the rate is unknown: nothing paces.
    void SetRate(TimePoint Now, double BytesPerSecond);
    bool HasRate() const { return FRate > 0; }

    // How long a write that starts at Now must wait so that at most the
    // bound is in flight when it starts; zero when the line has room. The
    // write itself then goes whole, however long it is. DriverQueued: the
    // driver's output queue as it reports it now, nullopt where it cannot
    // tell. Some drivers count whole buffers (CDC-ACM counts each busy USB
    // buffer as full), so no more is believed than the driver was given.
    Duration WaitBefore(TimePoint Now, std::optional<std::size_t> DriverQueued);

    // The driver took Count bytes at Now.
    void Sent(TimePoint Now, std::size_t Count);

    // Forgets what the clock holds. After a stall the peer has not kept the
    // line's pace, so the clock's count no longer says anything about it.
    void Restart() { FFreeAt = TimePoint{}; }

    // Bytes in flight at Now, by the larger of the two counts.
    std::size_t InFlight(TimePoint Now, std::optional<std::size_t> DriverQueued);
    std::size_t Bound() const { return FBound; }

private:
    // Line time of Bytes, rounded up to the clock's tick.
    Duration LineTime(std::size_t Bytes) const;
    // What the clock still holds at Now, as line time.
    Duration Backlog(TimePoint Now) const;
    // The driver's count, believed up to what it can really hold.
    std::optional<std::size_t> DriverHolds(std::optional<std::size_t> Reported);

    std::size_t FBound = DefaultBound;
    double FRate = 0;    // bytes per second; 0 when unknown
    TimePoint FFreeAt{}; // when the line clock has sent everything
    // The most the driver can hold: its last believed count and what it
    // took since.
    std::size_t FDriverMost = 0;
};

} // namespace tonvale::platform
