/*
 * Interprets one unescaped device payload, applies it to the board state and tells the sink what
 * happened. The length, device address and kind are checked first, then a write or mute handler
 * takes over, and a write is routed by its memory address. Band coefficients need two writes in
 * order: one stages a block in the state, a later load word copies it into a band. A message that
 * fails a check ends in an error event and leaves program, bands and mute as they were.
 */
#include "board/decoder/processor.h"

#include "board/decoder/format_text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tonvale::board {

namespace {

constexpr std::uint8_t WriteKind = 0x00;
constexpr std::uint8_t MuteKind = 0x02;
constexpr std::size_t HeaderSize = 4;
constexpr std::size_t CoeffBlockWords = 5;
constexpr std::uint32_t LoadCommand = 5;

void Report(TEventSink& Sink, std::string Text) {
    Sink.Emit(TErrorEvent{std::move(Text)});
}

// Needs four bytes. Each is widened before its shift, so a high top byte cannot run into the sign
// of an int: 01 00 00 10 gives 0x10000001.
std::uint32_t WordAt(std::span<const std::uint8_t> Bytes) {
    return std::uint32_t{Bytes[0]} | std::uint32_t{Bytes[1]} << 8 | std::uint32_t{Bytes[2]} << 16 |
           std::uint32_t{Bytes[3]} << 24;
}

void StoreProgram(const std::vector<std::uint32_t>& Words, TBoardState& State, TEventSink& Sink) {
    if (Words.size() > ProgramMemoryWords) {
        Report(Sink, FormatText("program of %zu words does not fit %zu", Words.size(),
                                ProgramMemoryWords));
        return;
    }
    // The stored program grows but does not shrink: a shorter one replaces the front and leaves
    // the later words in place.
    if (State.Program.size() < Words.size())
        State.Program.resize(Words.size());
    std::copy(Words.begin(), Words.end(), State.Program.begin());
}

void StageBlock(const std::vector<std::uint32_t>& Words, TBoardState& State, TEventSink& Sink) {
    if (Words.size() != CoeffBlockWords) {
        Report(Sink, FormatText("coefficient block of %zu words, not 5", Words.size()));
        return;
    }
    // Reads the word as two's complement, so 0xFFFFFFFF becomes -1.
    const auto Signed = [](std::uint32_t Word) { return static_cast<std::int32_t>(Word); };
    State.StagedBlock = TBandCoeffs{Signed(Words[0]), Signed(Words[1]), Signed(Words[2]),
                                    Signed(Words[3]), Signed(Words[4])};
}

void LoadBand(const std::vector<std::uint32_t>& Words, TBoardState& State, TEventSink& Sink) {
    if (Words.size() != 1) {
        Report(Sink, FormatText("load of %zu words, not 1", Words.size()));
        return;
    }
    const std::uint32_t Word = Words[0];
    // Comparing all the upper 24 bits also rejects anything above bit 15: 0x00000508 loads offset
    // 8, while 0x01000508 is refused.
    if ((Word >> 8) != LoadCommand) {
        Report(Sink,
               FormatText("load word %08X is not a load command", static_cast<unsigned>(Word)));
        return;
    }
    if (!State.StagedBlock) {
        Report(Sink, "load word before any coefficient block");
        return;
    }
    const auto Offset = static_cast<std::uint8_t>(Word & 0xFF);
    // The staged block is copied and stays staged, so further load words can put the same block
    // into other bands.
    State.Bands[Offset] = *State.StagedBlock;
    Sink.Emit(TBandEvent{Offset, *State.StagedBlock});
}

void InterpretWrite(std::span<const std::uint8_t> Payload, TBoardState& State, TEventSink& Sink) {
    // The caller has made sure of the four header bytes; with fewer, this unsigned subtraction
    // would wrap. A bare header passes as a write of no words and is left to the handler for its
    // address.
    if ((Payload.size() - HeaderSize) % 4 != 0) {
        Report(Sink, FormatText("write message of %zu bytes is not whole words", Payload.size()));
        return;
    }
    TWriteEvent Write;
    // The address comes high byte first, unlike the data words.
    Write.Address = static_cast<std::uint16_t>(Payload[2] << 8 | Payload[3]);
    for (std::size_t At = HeaderSize; At < Payload.size(); At += 4)
        Write.Words.push_back(WordAt(Payload.subspan(At, 4)));
    // Emitted before the write is acted on, so it precedes the band or error event that the write
    // causes, even at an address that takes nothing.
    Sink.Emit(Write);

    switch (Write.Address) {
    case ProgramAddress:
        StoreProgram(Write.Words, State, Sink);
        break;
    case CoeffBlockAddress:
        StageBlock(Write.Words, State, Sink);
        break;
    case LoadWordAddress:
        LoadBand(Write.Words, State, Sink);
        break;
    default:
        Report(Sink, FormatText("nothing to write at 0x%04X", unsigned{Write.Address}));
    }
}

void InterpretMute(std::span<const std::uint8_t> Payload, TBoardState& State, TEventSink& Sink) {
    if (Payload.size() != HeaderSize) {
        Report(Sink, FormatText("mute message of %zu bytes, not 4", Payload.size()));
        return;
    }
    // Both bytes are checked before the state changes, so a malformed message cannot switch the
    // mute.
    if (Payload[2] != 0x00 || Payload[3] > 0x01) {
        Report(Sink, FormatText("mute message with 0x%02X 0x%02X not understood",
                                unsigned{Payload[2]}, unsigned{Payload[3]}));
        return;
    }
    State.Muted = Payload[3] == 0x01;
    Sink.Emit(TMuteEvent{State.Muted});
}

} // namespace

void InterpretMessage(std::span<const std::uint8_t> Payload, TBoardState& State, TEventSink& Sink) {
    if (Payload.size() < HeaderSize) {
        Report(Sink, FormatText("message of %zu bytes is too short", Payload.size()));
        return;
    }
    if (Payload[0] != ProcessorAddress) {
        Report(Sink, FormatText("message for device 0x%02X ignored", unsigned{Payload[0]}));
        return;
    }
    switch (Payload[1]) {
    case WriteKind:
        InterpretWrite(Payload, State, Sink);
        break;
    case MuteKind:
        InterpretMute(Payload, State, Sink);
        break;
    default:
        Report(Sink, FormatText("unknown message kind 0x%02X", unsigned{Payload[1]}));
    }
}

} // namespace tonvale::board
