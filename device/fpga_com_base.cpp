#include "device/fpga_com_base.h"

namespace tonvale {
namespace {

constexpr char EscapeByte = '\x1B';
constexpr char CodecLeadIn = '\x1B';
constexpr char CodecTerminator = '\x04';
constexpr unsigned char PinByteBase = 0x80;
constexpr unsigned char PinLevels = 0x0F;

} // namespace

void AppendUInt32LE(ByteString& Bytes, std::uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8)
        Bytes.push_back(static_cast<char>((Value >> Shift) & 0xFF));
}

TFPGACOMBase::TFPGACOMBase() : FPort(std::make_unique<TSimple232>()) {}

TFPGACOMBase::~TFPGACOMBase() = default;

bool TFPGACOMBase::Open(std::uint8_t Port) {
    if (FPort->IsOpen())
        FPort->Close();
    return FPort->Open(Port, DefaultBaudRate);
}

void TFPGACOMBase::Send(const ByteString& Bytes) {
    FPort->Send(Bytes);
}

TFPGADevice::TFPGADevice(TFPGACOMBase& Link) : FLink(Link) {}

TFPGADevice::~TFPGADevice() = default;

// The first non-zero address stays for the object's life.
void TFPGADevice::SetAddress(std::uint8_t Value) {
    if (FAddress == 0)
        FAddress = Value;
}

void TFPGADevice::SendData(const ByteString& Data) {
    ByteString Escaped;
    Escaped.reserve(Data.size());
    for (const char Byte : Data) {
        Escaped.push_back(Byte);
        if (Byte == EscapeByte)
            Escaped.push_back(EscapeByte);
    }
    FLink.Send(Escaped);
}

void TFPGADevice::BeginFrame() {
    FLink.Send(FrameStart);
}

void TFPGADevice::EndFrame() {
    FLink.Send(FrameEnd);
}

void TFPGADevice::SendPinStream(const ByteString& Stream) {
    if (Stream.empty())
        return;
    ByteString Frame;
    Frame.reserve(Stream.size() + 2);
    Frame.push_back(CodecLeadIn);
    for (const char Pins : Stream)
        Frame.push_back(
            static_cast<char>(PinByteBase + (static_cast<unsigned char>(Pins) & PinLevels)));
    Frame.push_back(CodecTerminator);
    FLink.Send(Frame);
}

} // namespace tonvale
