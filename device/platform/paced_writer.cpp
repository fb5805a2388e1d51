#include "device/platform/paced_writer.h"

#include <algorithm>

namespace tonvale::platform {
namespace {

// The driver's queue shrank from Before to After: the line carries bytes.
bool Shrank(std::optional<std::size_t> Before, std::optional<std::size_t> After) {
    return Before && After && *After < *Before;
}

} // namespace

void PacedWriter::SetRate(TimePoint Now, std::optional<double> BytesPerSecond) {
    FRateKnown = BytesPerSecond.has_value();
    if (FRateKnown)
        FPacer.SetRate(Now, *BytesPerSecond);
}

PacedWriter::Outcome PacedWriter::Write(PacedLine& Line, const char* Data, std::size_t Count,
                                        std::size_t& Written) {
    Written = 0;
    if (!FRateKnown)
        SetRate(Line.Now(), Line.BytesPerSecond());
    if (FStalled && Shrank(FQueuedAtStall, Line.Queued()))
        FStalled = false;
    // A line that is still stalled gets no time at all: the write fails at
    // once unless its first try is taken.
    FDeadline = FStalled ? Line.Now() : Line.Now() + StallTime;
    FQueued = Line.Queued();
    // The whole write goes to the driver once the line has room; only what
    // is already in flight is waited for.
    if (!WaitPaced(Line))
        return Outcome::Stalled;
    while (Written < Count) {
        const TimePoint Started = Line.Now();
        std::size_t Taken = 0;
        if (!Line.Write(Data + Written, Count - Written, Slice(Line), Taken))
            return Outcome::Failed;
        Written += Taken;
        // Counted from the call's start: a driver that returns once the bytes
        // are on the wire must not have them counted twice.
        FPacer.Sent(Started, Taken);
        if (Taken > 0 || Shrank(FQueued, Line.Queued()))
            Moved(Line);
        else if (Line.Now() >= FDeadline)
            return MarkStalled(Line);
        if (Written < Count && !Line.WaitWritable(Slice(Line)))
            return Outcome::Failed;
    }
    return Outcome::Done;
}

PacedWriter::Outcome PacedWriter::Drain(PacedLine& Line) {
    FDeadline = FStalled ? Line.Now() : Line.Now() + StallTime;
    FQueued = Line.Queued();
    for (;;) {
        const auto Queued = Line.Queued();
        if (!Queued || *Queued == 0)
            return Outcome::Done;
        if (Shrank(FQueued, Queued))
            Moved(Line);
        else if (Line.Now() >= FDeadline)
            return MarkStalled(Line);
        Line.Sleep(std::min<Duration>(LinePacer::DriverRecheck, FDeadline - Line.Now()));
    }
}

// Waits until no more than the pacer's bound is in flight; false, and the
// line marked stalled, once the driver's queue has held the write without
// draining for the stall time. A stalled line is not paced: its first try
// decides.
bool PacedWriter::WaitPaced(PacedLine& Line) {
    while (!FStalled) {
        const auto Queued = Line.Queued();
        const TimePoint Now = Line.Now();
        const Duration Wait = FPacer.WaitBefore(Now, Queued);
        if (Wait <= Duration::zero())
            return true;
        // Waiting on the line clock is waiting on time, which always passes;
        // only a driver's queue that does not drain is a stall.
        const bool DriverHolds = FPacer.WaitBefore(Now, std::nullopt) < Wait;
        if (!DriverHolds || Shrank(FQueued, Queued))
            Moved(Line);
        else if (Now >= FDeadline) {
            MarkStalled(Line);
            return false;
        }
        const Duration Step = DriverHolds ? std::min(Wait, LinePacer::DriverRecheck) : Wait;
        Line.Sleep(std::min(Step, FDeadline - Now));
    }
    return true;
}

// The line moved: the stall time starts again.
void PacedWriter::Moved(PacedLine& Line) {
    FStalled = false;
    FDeadline = Line.Now() + StallTime;
    FQueued = Line.Queued();
}

PacedWriter::Outcome PacedWriter::MarkStalled(PacedLine& Line) {
    FStalled = true;
    FQueuedAtStall = Line.Queued();
    // The peer has not kept the line's pace; the clock's count means nothing
    // once it reads again.
    FPacer.Restart();
    return Outcome::Stalled;
}

PacedWriter::Duration PacedWriter::Slice(PacedLine& Line) const {
    return std::clamp(FDeadline - Line.Now(), Duration::zero(), RecheckInterval);
}

} // namespace tonvale::platform
