#include "device/line_tracker.h"

namespace tonvale {
namespace {

constexpr char Escape = '\x1B';
constexpr char StartCode = '\x00';
constexpr char CodecEnd = '\x04';

bool IsPinByte(char Byte) {
    return (static_cast<unsigned char>(Byte) & 0xF0) == 0x80;
}

} // namespace

// The same grammar the board reads: 1B 00 opens a device frame, 1B 01 closes
// it, 1B 1B inside is a payload 1B, and 1B 8x opens a codec frame that runs to
// 04. The program only sends well-formed frames, so only their states matter.
void TLineTracker::Feed(std::string_view Bytes) {
    for (const char Byte : Bytes) {
        switch (FState) {
        case EState::Idle:
            if (Byte == Escape)
                FState = EState::IdleEscape;
            break;
        case EState::IdleEscape:
            FState = Byte == StartCode ? EState::Device
                     : IsPinByte(Byte) ? EState::Codec
                                       : EState::Idle;
            break;
        case EState::Device:
            if (Byte == Escape)
                FState = EState::DeviceEscape;
            break;
        case EState::DeviceEscape:
            FState = Byte == Escape || Byte == StartCode ? EState::Device
                     : IsPinByte(Byte)                   ? EState::Codec
                                                         : EState::Idle;
            break;
        case EState::Codec:
            if (Byte == CodecEnd)
                FState = EState::Idle;
            else if (Byte == Escape)
                FState = EState::IdleEscape;
            break;
        }
    }
}

ByteString TLineTracker::Resync() const {
    switch (FState) {
    case EState::IdleEscape:
    case EState::DeviceEscape:
        return ByteString(1, StartCode);
    case EState::Codec:
        return ByteString{Escape, StartCode};
    case EState::Idle:
    case EState::Device:
        break;
    }
    return {};
}

} // namespace tonvale
