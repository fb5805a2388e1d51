#pragma once

// Which of the user's Tonvale windows this start opens: 0 for the first, 1
// for a second one started beside it, and so on, so that a second window
// does not open exactly on top of the first. Each start holds a lock file
// of its number in the user's own runtime folder for as long as it runs; a
// number whose process has ended is free again.

#include <QLockFile>

#include <memory>

namespace tonvale {

class TWindowSlot {
public:
    // Takes the lowest free number.
    TWindowSlot();
    TWindowSlot(const TWindowSlot&) = delete;
    TWindowSlot& operator=(const TWindowSlot&) = delete;
    ~TWindowSlot();

    int Number() const { return FNumber; }

private:
    std::unique_ptr<QLockFile> FLock;
    int FNumber = 0;
};

} // namespace tonvale
