#pragma once

// One serial write, as every backend makes it: paced by LinePacer, and
// bounded when the peer stops reading. The line counts as moving while the
// driver takes bytes or while its own queue drains onto the wire, so a slow
// but working line is never taken for a stalled one. Once it has not moved
// for StallTime the write fails; while it stays stalled, later writes fail at
// once unless their first try is taken. A backend supplies only the calls
// that differ by system (PacedLine); a test, a fake driver and clock.

#include "device/platform/line_pacer.h"

#include <cstddef>
#include <optional>
#include <thread>

namespace tonvale::platform {

class PacedLine {
public:
    using TimePoint = LinePacer::TimePoint;
    using Duration = LinePacer::Duration;

    // Bytes the driver still holds; nullopt where it cannot tell. Read again
    // after every move of the line, so a count that grows with what the
    // driver takes (POSIX) and one that only falls (Win32) are judged alike.
    virtual std::optional<std::size_t> Queued() = 0;
    // Hands the driver what it takes of Data, waiting at most Timeout for
    // room. False, with the backend's reason noted, when the call failed.
    virtual bool Write(const char* Data, std::size_t Count, Duration Timeout,
                       std::size_t& Taken) = 0;
    // Waits at most Timeout until the line can take bytes; true at once where
    // Write waits by itself.
    virtual bool WaitWritable(Duration Timeout) = 0;
    // LineBytesPerSecond of the settings in force; 0 when they cannot be read.
    virtual double BytesPerSecond() = 0;
    virtual TimePoint Now() { return LinePacer::Clock::now(); }
    virtual void Sleep(Duration Time) { std::this_thread::sleep_for(Time); }

protected:
    ~PacedLine() = default;
};

class PacedWriter {
public:
    using TimePoint = LinePacer::TimePoint;
    using Duration = LinePacer::Duration;

    enum class Outcome { Done, Stalled, Failed /* the backend noted why */ };

    // How often a write that waits for room looks whether the queue drains.
    static constexpr Duration RecheckInterval = std::chrono::milliseconds(50);

    // The rate of the settings in force from Now on; nullopt after they
    // failed, when the next write reads from the line what took.
    void SetRate(TimePoint Now, std::optional<double> BytesPerSecond);

    // Writes all of Data (Count > 0); Written counts what the driver took,
    // also when the write fails.
    Outcome Write(PacedLine& Line, const char* Data, std::size_t Count, std::size_t& Written);
    // Waits until the driver holds none of what was written, bounded as a
    // write is: Stalled once its queue has not shrunk for StallTime. Done at
    // once where the driver cannot tell (a pseudo-terminal hands every byte
    // on as it takes it).
    Outcome Drain(PacedLine& Line);
    bool Stalled() const { return FStalled; }

private:
    bool WaitPaced(PacedLine& Line);
    void Moved(PacedLine& Line);
    Outcome MarkStalled(PacedLine& Line);
    // The longest one call may wait: up to the deadline, in recheck steps.
    Duration Slice(PacedLine& Line) const;

    LinePacer FPacer;
    bool FRateKnown = false;
    bool FStalled = false;
    std::optional<std::size_t> FQueuedAtStall;
    // Of the write under way: its deadline, and the queue at the last move.
    TimePoint FDeadline{};
    std::optional<std::size_t> FQueued;
};

} // namespace tonvale::platform
