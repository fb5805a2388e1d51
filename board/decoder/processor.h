#pragma once

// The audio processor's side of the device frames. Messages for device 0xF1:
//   write: F1 00 AH AL, then 32-bit words low byte first
//   mute:  F1 02 00 01 (mute) or F1 02 00 00 (unmute)
// Writes are obeyed at 0x0000 (program memory), 0x2000 (the five-word
// coefficient block) and 0x2020 (the load word: band offset in bits 0-7, the
// constant 5 in bits 8-15, nothing above, which copies the block into that
// band). Anything else is reported and left undone.

#include "board/decoder/board_events.h"
#include "board/decoder/board_state.h"

#include <cstdint>
#include <span>

namespace tonvale::board {

void InterpretMessage(std::span<const std::uint8_t> Payload, TBoardState& State, TEventSink& Sink);

} // namespace tonvale::board
