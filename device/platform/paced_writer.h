#pragma once

// One serial write, as every backend makes it: paced by LinePacer, and
// bounded when the peer stops reading. The line counts as moving while the
// driver takes bytes or while its own queue drains onto the wire, so a slow
// but working line is never taken for a stalled one. Once the line has not
// moved for StallTime the write fails; while it stays stalled, later writes
// fail at once unless their first try is taken.
//
// Portable: a backend supplies only the few calls that differ by system
// (PacedLine), and a test can supply a fake driver and clock.

#include "device/platform/line_pacer.h"

#include <cstddef>
#include <optional>

namespace tonvale::platform {

// What the writer needs of one open port.
class PacedLine {
public:
    using TimePoint = LinePacer::TimePoint;
    using Duration = LinePacer::Duration;

    // Bytes the driver still holds for the line; nullopt where it cannot
    // tell. Read again after every move of the line, so a driver whose count
    // grows with what it takes (POSIX) and one whose count only falls
    // (Win32) are judged alike.
    virtual std::optional<std::size_t> Queued() = 0;
    // Hands the driver what it takes of Data, waiting at most Timeout for
    // room; Taken counts it. False, with the backend's reason noted, when
    // the call failed.
    virtual bool Write(const char* Data, std::size_t Count, Duration Timeout,
                       std::size_t& Taken) = 0;
    // Waits at most Timeout until the line can take bytes; true at once where
    // Write waits by itself. False, with the reason noted, when it failed.
    virtual bool WaitWritable(Duration Timeout) = 0;
    // The rate of the settings in force, as LineBytesPerSecond gives it; 0
    // when they cannot be read.
    virtual double BytesPerSecond() = 0;
    virtual TimePoint Now() = 0;
    virtual void Sleep(Duration Time) = 0;

protected:
    ~PacedLine() = default;
};

class PacedWriter {
public:
    using TimePoint = LinePacer::TimePoint;
    using Duration = LinePacer::Duration;

    enum class Outcome {
        Done,    // every byte was taken
        Stalled, // the line took nothing for the stall time, or is still stalled
        Failed,  // a call of the line failed; the backend noted why
    };

    // How often a write that waits for room looks whether the queue drains.
    static constexpr Duration RecheckInterval = std::chrono::milliseconds(50);

    // The line settings in force from Now on; or, after they failed, unknown
    // until the next write reads them from the line.
    void SetRate(TimePoint Now, double BytesPerSecond);
    void ForgetRate() { FRateKnown = false; }

    // Writes all of Data (Count > 0) on Line; Written counts what the driver
    // took, also when the write fails.
    Outcome Write(PacedLine& Line, const char* Data, std::size_t Count, std::size_t& Written);

    bool Stalled() const { return FStalled; }

private:
    bool WaitPaced(PacedLine& Line);
    // The line moved: the stall time starts again.
    void Moved(PacedLine& Line);
    Outcome MarkStalled(PacedLine& Line);
    // The longest one call may wait: up to the deadline, in recheck steps.
    Duration Slice(PacedLine& Line) const;

    LinePacer FPacer;
    bool FRateKnown = false;
    bool FStalled = false;
    std::optional<std::size_t> FQueuedAtStall;
    // Of the write in progress: when it fails unless the line moves, and the
    // queue at the line's last move.
    TimePoint FDeadline{};
    std::optional<std::size_t> FQueued;
};

} // namespace tonvale::platform
