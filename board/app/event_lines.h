#pragma once

// The headless board's output lines. Garbage on the line can make an error
// of every few bytes, so within a run of errors (no other event between)
// each kind of error prints once, when it first comes; how often it came
// again follows when the run ends: "error ... (repeated 4,096 times)". Errors
// that differ only in their numbers (stray bytes of any value, frames cut
// after any length) are one kind, and its count says when the numbers
// varied: "(repeated 57 times, with other values)". The output stays a small
// fraction of the input, and no kind of error is lost.

#include "board/decoder/board_events.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tonvale::board {

class TEventLines {
public:
    // The lines to print now for Event.
    std::vector<std::string> Add(const TBoardEvent& Event);
    // Ends the run of errors: the counts of those that came again.
    std::vector<std::string> Flush();
    // Whether a run of errors is open, for Flush to end.
    bool Pending() const { return !FOrder.empty(); }

private:
    struct TKind {
        std::string First; // the line as it was shown
        std::size_t Repeats = 0;
        bool Varied = false; // a repeat had other numbers
    };
    std::map<std::string, TKind> FKinds; // by the line with its numbers masked
    std::vector<std::string> FOrder;     // the kinds, in the order they were shown
};

} // namespace tonvale::board
