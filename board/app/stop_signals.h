#pragma once

// SIGTERM and SIGINT as a readable descriptor, so the board can stop cleanly
// from its own loop instead of inside a signal handler.

namespace tonvale::board {

// Blocks both signals in the calling thread (threads started later inherit
// that) and returns a descriptor that becomes readable when one arrives, or
// -1 on failure. Call it first thing in main.
int OpenStopSignals();

} // namespace tonvale::board
