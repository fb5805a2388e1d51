#pragma once

// Closing a port without waiting for ever. A serial driver's close waits up
// to its closing_wait (30 s by default) for queued output to leave, and on a
// stuck adapter that is the whole time; so the port first gives the queue a
// short, bounded time to drain and then discards what is left.

#include <chrono>

namespace tonvale::platform::posix {

inline constexpr std::chrono::milliseconds CloseDrainTime{250};
inline constexpr std::chrono::milliseconds CloseDrainCheck{10};

// The driver's output queue, as close sees it.
class OutputQueue {
public:
    virtual ~OutputQueue() = default;
    // Bytes still queued for the line; -1 when the driver cannot tell.
    virtual int Queued() = 0;
    virtual void Discard() = 0;
    virtual void Pause(std::chrono::milliseconds Time) = 0;
};

// The output queue of a terminal descriptor (TIOCOUTQ, tcflush).
class TerminalOutput final : public OutputQueue {
public:
    explicit TerminalOutput(int Fd) : FFd(Fd) {}
    int Queued() override;
    void Discard() override;
    void Pause(std::chrono::milliseconds Time) override;

private:
    int FFd;
};

// Waits at most Bound for the queue to empty; true when it had to discard
// the rest. A queue that is empty, or cannot be told, is left alone: what it
// holds may still be on its way (a pseudo-terminal reports nothing queued).
bool DrainOrDiscard(OutputQueue& Queue, std::chrono::milliseconds Bound = CloseDrainTime);

} // namespace tonvale::platform::posix
