/*
 * Turns an event into its one-line text. FormatEvent visits the variant and overload resolution
 * picks the Format for the type held, so a new event type without its own overload fails to
 * compile.
 */
#include "board/decoder/board_events.h"

#include "board/decoder/format_text.h"

namespace tonvale::board {

namespace {

std::string Format(const TCodecWriteEvent& E) {
    return FormatText("codec %u reg %u value 0x%03X", unsigned{E.Codec}, unsigned{E.Reg},
                      unsigned{E.Value});
}

// Each word brings its own leading space, so a write without words ends at "words" with no
// trailing blank.
std::string Format(const TWriteEvent& E) {
    std::string Line = FormatText("write 0x%04X words", unsigned{E.Address});
    for (const std::uint32_t Word : E.Words)
        Line += FormatText(" %08X", static_cast<unsigned>(Word));
    return Line;
}

std::string Format(const TBandEvent& E) {
    const TBandCoeffs& C = E.Coeffs;
    return FormatText("band %u b0 %d b1 %d b2 %d a1 %d a2 %d", unsigned{E.Offset}, int{C.B0},
                      int{C.B1}, int{C.B2}, int{C.A1}, int{C.A2});
}

std::string Format(const TMuteEvent& E) {
    return E.On ? "mute on" : "mute off";
}

std::string Format(const TErrorEvent& E) {
    return "error " + E.Text;
}

} // namespace

std::string FormatEvent(const TBoardEvent& Event) {
    return std::visit([](const auto& E) { return Format(E); }, Event);
}

} // namespace tonvale::board
