#pragma once

// The codecs' four-line control bus as the codecs see it. A pin state holds
// CS1 (bit 3), CS0 (bit 2), SDIN (bit 1) and SCLK (bit 0); the select lines
// are active low. While exactly one codec is selected it shifts in SDIN at
// each rising edge of SCLK, most significant bit first; its select line rising
// ends the write, which must have been 16 bits: a 7-bit register address and a
// 9-bit value. The lines hold their levels from one codec frame to the next.

#include "board/decoder/board_events.h"

#include <array>
#include <cstdint>

namespace tonvale::board {

inline constexpr std::uint8_t IdlePins = 0x0C;

class TCodecBus {
public:
    void Apply(std::uint8_t Pins, TEventSink& Sink);

private:
    struct TShift {
        bool Spoiled = false; // both codecs were selected during this write
        std::uint32_t Bits = 0;
        std::uint16_t Word = 0;
    };

    void EndWrite(std::uint8_t Codec, TEventSink& Sink);

    std::uint8_t FPins = IdlePins;
    std::array<TShift, 2> FShift;
};

} // namespace tonvale::board
