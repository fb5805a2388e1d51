#pragma once

// What the board makes of the line, one event at a time. FormatEvent gives the
// line that --headless prints and the window logs.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tonvale::board {

// One band's coefficients as they arrive: 24 fractional bits, A1 and A2 the
// feedback coefficients negated. The board keeps its own record so that it
// reads the line independently of the program's filter module.
struct TBandCoeffs {
    std::int32_t B0 = 0;
    std::int32_t B1 = 0;
    std::int32_t B2 = 0;
    std::int32_t A1 = 0;
    std::int32_t A2 = 0;
    friend bool operator==(const TBandCoeffs&, const TBandCoeffs&) = default;
};

struct TCodecWriteEvent {
    std::uint8_t Codec = 0;  // 0 or 1
    std::uint8_t Reg = 0;    // 0..127
    std::uint16_t Value = 0; // 0..0x1FF
    friend bool operator==(const TCodecWriteEvent&, const TCodecWriteEvent&) = default;
};

struct TWriteEvent {
    std::uint16_t Address = 0;
    std::vector<std::uint32_t> Words;
    friend bool operator==(const TWriteEvent&, const TWriteEvent&) = default;
};

struct TBandEvent {
    std::uint8_t Offset = 0;
    TBandCoeffs Coeffs;
    friend bool operator==(const TBandEvent&, const TBandEvent&) = default;
};

struct TMuteEvent {
    bool On = false;
    friend bool operator==(const TMuteEvent&, const TMuteEvent&) = default;
};

struct TErrorEvent {
    std::string Text;
    friend bool operator==(const TErrorEvent&, const TErrorEvent&) = default;
};

using TBoardEvent =
    std::variant<TCodecWriteEvent, TWriteEvent, TBandEvent, TMuteEvent, TErrorEvent>;

// The event's line, without a line end: "codec 0 reg 7 value 0x046",
// "write 0x2020 words 00000805", "band 8 b0 ...", "mute on", "error ...".
std::string FormatEvent(const TBoardEvent& Event);

// Receives events as the board decodes them.
class TEventSink {
public:
    virtual void Emit(TBoardEvent Event) = 0;

protected:
    ~TEventSink() = default;
};

} // namespace tonvale::board
