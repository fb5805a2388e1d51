/*
 * Turns a raw byte stream into whole frames with a state machine that keeps its place between
 * calls, so the input may be split at any byte. Push hands each byte to the code for the current
 * state, which also picks the next state. Payload bytes and pin states gather in one shared
 * buffer, so starting a frame of either format clears it first. A finished frame goes to the sink;
 * bytes that fit neither format end in an error text, and a shared flag keeps one run of them to
 * one report.
 */
#include "board/decoder/line_decoder.h"

#include "board/decoder/format_text.h"

namespace tonvale::board {

namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t StartCode = 0x00;
constexpr std::uint8_t EndCode = 0x01;
constexpr std::uint8_t CodecEnd = 0x04;

// The high nibble marks a pin byte and the low nibble carries the levels: 0x8C is the idle state
// 0x0C. The range 0x80 to 0x8F holds none of the marker codes, so the order of the tests in the
// handlers does not matter.
bool IsPinByte(std::uint8_t Byte) {
    return (Byte & 0xF0) == 0x80;
}

std::string Hex(std::uint8_t Byte) {
    return FormatText("0x%02X", unsigned{Byte});
}

} // namespace

std::string TLineDecoder::DiscardText(EDiscard Why, std::uint8_t Byte) {
    switch (Why) {
    case EDiscard::Stray:
        return "stray byte " + Hex(Byte) + " outside a frame";
    case EDiscard::DoubleEscape:
        return "1B 1B outside a frame";
    case EDiscard::EndMarker:
        return "end marker outside a frame";
    case EDiscard::EmptyCodecFrame:
        return "empty codec frame";
    case EDiscard::OpensNothing:
        break;
    }
    return "1B " + Hex(Byte) + " opens no frame";
}

TLineDecoder::TLineDecoder(TFrameSink& Sink) : FSink(Sink) {
    // Room for the longer of the two frame limits; clear() keeps it, so reading a frame does not
    // reallocate.
    FFrame.reserve(MaxCodecPins);
}

void TLineDecoder::Push(std::uint8_t Byte) {
    switch (FState) {
    case EState::Idle:
        if (Byte == Escape)
            FState = EState::IdleEscape;
        else
            Discard(EDiscard::Stray, Byte, EState::Idle);
        break;
    case EState::IdleEscape:
        PushIdleEscape(Byte);
        break;
    case EState::Device:
        PushDevice(Byte);
        break;
    case EState::DeviceEscape:
        PushDeviceEscape(Byte);
        break;
    case EState::Codec:
        PushCodec(Byte);
        break;
    }
}

void TLineDecoder::PushIdleEscape(std::uint8_t Byte) {
    if (Byte == StartCode)
        StartDeviceFrame();
    else if (IsPinByte(Byte))
        StartCodecFrame(Byte);
    else if (Byte == Escape)
        // Outside a frame 1B 1B means nothing; the second 1B may still open one.
        Discard(EDiscard::DoubleEscape, Byte, EState::IdleEscape);
    else if (Byte == EndCode)
        Discard(EDiscard::EndMarker, Byte, EState::Idle);
    else if (Byte == CodecEnd)
        Discard(EDiscard::EmptyCodecFrame, Byte, EState::Idle);
    else
        Discard(EDiscard::OpensNothing, Byte, EState::Idle);
}

void TLineDecoder::PushDevice(std::uint8_t Byte) {
    if (Byte == Escape)
        FState = EState::DeviceEscape;
    else
        AppendPayload(Byte);
}

void TLineDecoder::AppendPayload(std::uint8_t Byte) {
    // Tested before the append, so a payload of exactly 1028 bytes passes and one more byte drops
    // the frame. An escaped pair counts once, since it arrives here as a single 1B.
    if (FFrame.size() == MaxDevicePayload) {
        AbandonFrame("device frame longer than " + std::to_string(MaxDevicePayload) + " bytes",
                     EState::Idle);
        return;
    }
    FFrame.push_back(Byte);
}

void TLineDecoder::PushDeviceEscape(std::uint8_t Byte) {
    // Quotes the buffer's size, so it has to run before the start of the new frame clears the
    // buffer.
    const auto CutShort = [this](const char* By) {
        FSink.LineError("device frame cut short after " + std::to_string(FFrame.size()) +
                        " bytes by " + By);
    };
    if (Byte == Escape) {
        // The state goes back first because the append may abandon a full frame and set Idle,
        // which must stand.
        FState = EState::Device;
        AppendPayload(Escape);
    } else if (Byte == EndCode) {
        FState = EState::Idle;
        // The sink gets a view of the buffer, not a copy; the bytes hold only until the next frame
        // starts.
        FSink.DeviceFrame(FFrame);
    } else if (Byte == StartCode) {
        CutShort("a start marker");
        StartDeviceFrame();
    } else if (IsPinByte(Byte)) {
        CutShort("a codec frame");
        StartCodecFrame(Byte);
    } else {
        AbandonFrame("1B " + Hex(Byte) + " inside a device frame", EState::Idle);
    }
}

void TLineDecoder::PushCodec(std::uint8_t Byte) {
    if (IsPinByte(Byte)) {
        if (FFrame.size() == MaxCodecPins)
            AbandonFrame("codec frame longer than " + std::to_string(MaxCodecPins) + " pin states",
                         EState::Idle);
        else
            FFrame.push_back(Byte & 0x0F);
    } else if (Byte == CodecEnd) {
        FState = EState::Idle;
        FSink.CodecFrame(FFrame);
    } else if (Byte == Escape) {
        // The 1B may open the next frame.
        AbandonFrame("codec frame cut short after " + std::to_string(FFrame.size()) +
                         " pin states by 1B",
                     EState::IdleEscape);
    } else {
        AbandonFrame("byte " + Hex(Byte) + " inside a codec frame", EState::Idle);
    }
}

void TLineDecoder::StartDeviceFrame() {
    FDiscarding = false;
    FFrame.clear();
    FState = EState::Device;
}

void TLineDecoder::StartCodecFrame(std::uint8_t PinByte) {
    FDiscarding = false;
    FFrame.clear();
    FFrame.push_back(PinByte & 0x0F);
    FState = EState::Codec;
}

void TLineDecoder::Discard(EDiscard Why, std::uint8_t Byte, EState Next) {
    // In the idle state 41 42 gives one error, for 41, and 42 passes silently. Starting a frame
    // clears the flag, so stray bytes after it are reported again.
    if (!FDiscarding)
        FSink.LineError(DiscardText(Why, Byte));
    FDiscarding = true;
    FState = Next;
}

void TLineDecoder::AbandonFrame(const std::string& Text, EState Next) {
    FFrame.clear();
    // Reported even if the flag is set, since a frame is lost here; the flag then silences the
    // rest of that frame.
    FSink.LineError(Text);
    FDiscarding = true;
    FState = Next;
}

} // namespace tonvale::board
