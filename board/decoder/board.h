#pragma once

// The virtual board: feed it the bytes of the line in any pieces, read back
// what they did (the events, in line order) and what it now holds.

#include "board/decoder/board_events.h"
#include "board/decoder/board_state.h"
#include "board/decoder/codec_bus.h"
#include "board/decoder/line_decoder.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tonvale::board {

class TBoard : private TFrameSink, private TEventSink {
public:
    TBoard();
    TBoard(const TBoard&) = delete;
    TBoard& operator=(const TBoard&) = delete;

    // Decodes Bytes and returns the events they completed. A frame split
    // across calls gives its events in the call that ends it.
    std::vector<TBoardEvent> Feed(std::string_view Bytes);
    std::vector<TBoardEvent> Feed(std::span<const std::uint8_t> Bytes);

    const TBoardState& State() const { return FState; }

private:
    void DeviceFrame(std::span<const std::uint8_t> Payload) override;
    void CodecFrame(std::span<const std::uint8_t> Pins) override;
    void LineError(std::string Text) override;
    void Emit(TBoardEvent Event) override;

    TBoardState FState;
    TLineDecoder FLine;
    TCodecBus FBus;
    std::vector<TBoardEvent> FEvents;
};

} // namespace tonvale::board
