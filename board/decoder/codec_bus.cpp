/*
 * Recovers codec register writes from successive pin states. Apply compares each state with the
 * previous one to find edges: a falling select starts a word, a rising clock shifts a bit in, and
 * a rising select ends the word through EndWrite, which emits a write or an error.
 */
#include "board/decoder/codec_bus.h"

#include <limits>
#include <string>

namespace tonvale::board {

namespace {

constexpr std::uint8_t SelectMask[2] = {0x04, 0x08}; // CS0, CS1
constexpr std::uint8_t SdinMask = 0x02;
constexpr std::uint8_t SclkMask = 0x01;

bool Selected(std::uint8_t Pins, std::uint8_t Codec) {
    return (Pins & SelectMask[Codec]) == 0;
}

} // namespace

void TCodecBus::Apply(std::uint8_t Pins, TEventSink& Sink) {
    Pins &= 0x0F;
    const std::uint8_t Before = FPins;
    FPins = Pins;

    for (std::uint8_t Codec = 0; Codec < 2; ++Codec)
        if (!Selected(Before, Codec) && Selected(Pins, Codec))
            FShift[Codec] = TShift{};

    const bool BothNow = Selected(Pins, 0) && Selected(Pins, 1);
    const bool BothBefore = Selected(Before, 0) && Selected(Before, 1);
    if (BothNow) {
        // Reported on entering the overlap only, not for every pin state within it. Both words
        // stay spoiled until their codec is selected afresh.
        if (!BothBefore)
            Sink.Emit(TErrorEvent{"both codecs selected at once"});
        FShift[0].Spoiled = FShift[1].Spoiled = true;
    }

    const bool ClockRose = (Before & SclkMask) == 0 && (Pins & SclkMask) != 0;
    for (std::uint8_t Codec = 0; Codec < 2; ++Codec) {
        TShift& Shift = FShift[Codec];
        // Selection is judged by the new pins: a clock edge arriving together with the select
        // counts, one arriving with the release does not.
        if (ClockRose && !BothNow && Selected(Pins, Codec)) {
            Shift.Word = static_cast<std::uint16_t>((Shift.Word << 1) | ((Pins & SdinMask) >> 1));
            // Stops at the maximum, since wrapping round could make an overlong write look like 16
            // bits.
            if (Shift.Bits < std::numeric_limits<std::uint32_t>::max())
                ++Shift.Bits;
        }
        if (Selected(Before, Codec) && !Selected(Pins, Codec))
            EndWrite(Codec, Sink);
    }
}

void TCodecBus::EndWrite(std::uint8_t Codec, TEventSink& Sink) {
    const TShift& Shift = FShift[Codec];
    if (Shift.Spoiled)
        return; // reported when both were selected
    if (Shift.Bits != 16) {
        Sink.Emit(TErrorEvent{"codec " + std::to_string(Codec) + " write of " +
                              std::to_string(Shift.Bits) + " bits"});
        return;
    }
    // The top 7 bits are the register, the low 9 the value: 0x0E46 is register 7, value 0x046.
    Sink.Emit(TCodecWriteEvent{Codec, static_cast<std::uint8_t>(Shift.Word >> 9),
                               static_cast<std::uint16_t>(Shift.Word & 0x1FF)});
}

} // namespace tonvale::board
