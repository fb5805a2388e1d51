#include "device/platform/line_pacer.h"

#include <algorithm>
#include <cmath>

namespace tonvale::platform {

namespace {

using Seconds = std::chrono::duration<double>;

// Far beyond any real wait, but inside what a Duration holds.
constexpr double LongestLineTime = 1e6; // s

} // namespace

double LineBytesPerSecond(const LineSettings& Settings) {
    if (Settings.BaudRate <= 0)
        return 0;
    // StopBits counts as a DCB does: 0 one, 1 one and a half, 2 two.
    const double StopBits = 1.0 + Settings.StopBits / 2.0;
    const double ParityBits = Settings.Parity == NoParity ? 0.0 : 1.0;
    return Settings.BaudRate / (1.0 + Settings.ByteSize + ParityBits + StopBits);
}

void LinePacer::SetRate(TimePoint Now, double BytesPerSecond) {
    const double Held = HasRate() ? Seconds(Backlog(Now)).count() * FRate : 0.0;
    FRate = BytesPerSecond > 0 ? BytesPerSecond : 0.0;
    FFreeAt = TimePoint{};
    if (HasRate() && Held > 0)
        FFreeAt =
            Now + std::chrono::ceil<Duration>(Seconds(std::min(Held / FRate, LongestLineTime)));
}

LinePacer::Duration LinePacer::WaitBefore(TimePoint Now, std::optional<std::size_t> DriverQueued) {
    DriverQueued = DriverHolds(DriverQueued);
    if (!HasRate())
        return Duration::zero();
    const Duration Room = LineTime(FBound);
    Duration Wait = Backlog(Now) - Room;
    // The driver's queue drains at the line's rate as well.
    if (DriverQueued && *DriverQueued > FBound)
        Wait = std::max(Wait, LineTime(*DriverQueued) - Room);
    return std::max(Wait, Duration::zero());
}

void LinePacer::Sent(TimePoint Now, std::size_t Count) {
    FDriverMost += Count;
    if (HasRate())
        FFreeAt = std::max(FFreeAt, Now) + LineTime(Count);
}

std::size_t LinePacer::InFlight(TimePoint Now, std::optional<std::size_t> DriverQueued) {
    DriverQueued = DriverHolds(DriverQueued);
    std::size_t Clocked = 0;
    if (HasRate()) {
        // The fewest bytes whose line time covers the backlog, so that a
        // backlog of exactly LineTime(N) counts as N bytes.
        const Duration Held = Backlog(Now);
        Clocked = static_cast<std::size_t>(std::ceil(Seconds(Held).count() * FRate));
        while (LineTime(Clocked) < Held)
            ++Clocked;
        while (Clocked > 0 && LineTime(Clocked - 1) >= Held)
            --Clocked;
    }
    return std::max(Clocked, DriverQueued.value_or(0));
}

LinePacer::Duration LinePacer::LineTime(std::size_t Bytes) const {
    const double Time = std::min(static_cast<double>(Bytes) / FRate, LongestLineTime);
    return std::chrono::ceil<Duration>(Seconds(Time));
}

std::optional<std::size_t> LinePacer::DriverHolds(std::optional<std::size_t> Reported) {
    if (Reported)
        FDriverMost = std::min(FDriverMost, *Reported);
    return Reported ? std::optional(FDriverMost) : std::nullopt;
}

LinePacer::Duration LinePacer::Backlog(TimePoint Now) const {
    return std::max(FFreeAt - Now, Duration::zero());
}

} // namespace tonvale::platform
