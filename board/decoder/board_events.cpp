#include "board/decoder/board_events.h"

#include <cstdio>

namespace tonvale::board {

namespace {

template <typename... Args> std::string Printf(const char* Format, Args... Values) {
    char Buffer[96];
    const int Length = std::snprintf(Buffer, sizeof Buffer, Format, Values...);
    return std::string(Buffer, static_cast<std::size_t>(Length));
}

std::string Format(const TCodecWriteEvent& E) {
    return Printf("codec %u reg %u value 0x%03X", unsigned{E.Codec}, unsigned{E.Reg},
                  unsigned{E.Value});
}

std::string Format(const TWriteEvent& E) {
    std::string Line = Printf("write 0x%04X words", unsigned{E.Address});
    for (const std::uint32_t Word : E.Words)
        Line += Printf(" %08X", static_cast<unsigned>(Word));
    return Line;
}

std::string Format(const TBandEvent& E) {
    const TBandCoeffs& C = E.Coeffs;
    return Printf("band %u b0 %d b1 %d b2 %d a1 %d a2 %d", unsigned{E.Offset}, int{C.B0}, int{C.B1},
                  int{C.B2}, int{C.A1}, int{C.A2});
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
