/*
 * Routes bytes through the decoders and gathers what comes out. FLine calls back with whole
 * frames; device payloads go to InterpretMessage and codec pin states to FBus, and both report
 * through Emit. Line errors take the same way, so Emit is the one place that counts errors and
 * codec writes, and events stay in line order.
 */
#include "board/decoder/board.h"

#include "board/decoder/processor.h"

#include <utility>

namespace tonvale::board {

TBoard::TBoard() : FLine(static_cast<TFrameSink&>(*this)) {}

std::vector<TBoardEvent> TBoard::Feed(std::string_view Bytes) {
    const auto* Data = reinterpret_cast<const std::uint8_t*>(Bytes.data());
    return Feed(std::span<const std::uint8_t>(Data, Bytes.size()));
}

std::vector<TBoardEvent> TBoard::Feed(std::span<const std::uint8_t> Bytes) {
    FEvents.clear();
    for (const std::uint8_t Byte : Bytes) {
        ++FState.Counters.Bytes;
        FLine.Push(Byte);
    }
    // Hands the events over and leaves the member empty for the next call.
    return std::exchange(FEvents, {});
}

void TBoard::DeviceFrame(std::span<const std::uint8_t> Payload) {
    ++FState.Counters.DeviceFrames;
    InterpretMessage(Payload, FState, *this);
}

void TBoard::CodecFrame(std::span<const std::uint8_t> Pins) {
    ++FState.Counters.CodecFrames;
    for (const std::uint8_t P : Pins)
        FBus.Apply(P, *this);
}

void TBoard::LineError(std::string Text) {
    Emit(TErrorEvent{std::move(Text)});
}

void TBoard::Emit(TBoardEvent Event) {
    if (std::holds_alternative<TErrorEvent>(Event)) {
        ++FState.Counters.Errors;
    } else if (const auto* Write = std::get_if<TCodecWriteEvent>(&Event)) {
        ++FState.Counters.CodecWrites;
        FState.Codecs[Write->Codec][Write->Reg] = Write->Value;
    }
    FEvents.push_back(std::move(Event));
}

} // namespace tonvale::board
