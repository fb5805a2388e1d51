#include "board/decoder/line_decoder.h"

#include <cstdio>

namespace tonvale::board {

namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr std::uint8_t StartCode = 0x00;
constexpr std::uint8_t EndCode = 0x01;
constexpr std::uint8_t CodecEnd = 0x04;

bool IsPinByte(std::uint8_t Byte) {
    return (Byte & 0xF0) == 0x80;
}

std::string Hex(std::uint8_t Byte) {
    char Text[8];
    std::snprintf(Text, sizeof Text, "0x%02X", unsigned{Byte});
    return Text;
}

} // namespace

TLineDecoder::TLineDecoder(TFrameSink& Sink) : FSink(Sink) {
    FFrame.reserve(MaxCodecPins);
}

void TLineDecoder::Push(std::uint8_t Byte) {
    switch (FState) {
    case EState::Idle:
        if (Byte == Escape)
            FState = EState::IdleEscape;
        else
            Discard("stray byte " + Hex(Byte) + " outside a frame", EState::Idle);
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
        Discard("1B 1B outside a frame", EState::IdleEscape);
    else if (Byte == EndCode)
        Discard("end marker outside a frame", EState::Idle);
    else if (Byte == CodecEnd)
        Discard("empty codec frame", EState::Idle);
    else
        Discard("1B " + Hex(Byte) + " opens no frame", EState::Idle);
}

void TLineDecoder::PushDevice(std::uint8_t Byte) {
    if (Byte == Escape)
        FState = EState::DeviceEscape;
    else
        AppendPayload(Byte);
}

void TLineDecoder::AppendPayload(std::uint8_t Byte) {
    if (FFrame.size() == MaxDevicePayload) {
        AbandonFrame("device frame longer than " + std::to_string(MaxDevicePayload) + " bytes",
                     EState::Idle);
        return;
    }
    FFrame.push_back(Byte);
}

void TLineDecoder::PushDeviceEscape(std::uint8_t Byte) {
    const auto CutShort = [this](const char* By) {
        FSink.LineError("device frame cut short after " + std::to_string(FFrame.size()) +
                        " bytes by " + By);
    };
    if (Byte == Escape) {
        FState = EState::Device;
        AppendPayload(Escape);
    } else if (Byte == EndCode) {
        FState = EState::Idle;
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

void TLineDecoder::Discard(const std::string& Text, EState Next) {
    if (!FDiscarding)
        FSink.LineError(Text);
    FDiscarding = true;
    FState = Next;
}

void TLineDecoder::AbandonFrame(const std::string& Text, EState Next) {
    FFrame.clear();
    FSink.LineError(Text);
    FDiscarding = true;
    FState = Next;
}

} // namespace tonvale::board
