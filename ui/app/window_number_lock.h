#pragma once

// A lock file that numbers the user's Tonvale windows: 0 for the first, 1
// for a second one started beside it, and so on, so that a second window
// does not open exactly on top of the first. Each start holds the lock of
// its number (tonvale-window-N.lock in the user's own runtime folder) for as
// long as it runs; a number whose process has ended is free again. It locks
// no port: the port's lock is the serial layer's.

#include <QLockFile>

#include <memory>

namespace tonvale {

class TWindowNumberLock {
public:
    // Takes the lowest free number.
    TWindowNumberLock();
    TWindowNumberLock(const TWindowNumberLock&) = delete;
    TWindowNumberLock& operator=(const TWindowNumberLock&) = delete;
    ~TWindowNumberLock();

    int Number() const { return FNumber; }

private:
    std::unique_ptr<QLockFile> FLock;
    int FNumber = 0;
};

} // namespace tonvale
