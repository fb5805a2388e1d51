#include "device/fpga_dap.h"

#include "device/codec_interface.h"

namespace tonvale {
namespace {

constexpr char WriteCommand = 0x00;
constexpr char MuteCommand = 0x02;
constexpr std::uint16_t CoeffBlockAddress = 0x2000;
constexpr std::uint16_t LoadWordAddress = 0x2020;
constexpr std::uint8_t LoadCommand = 0x05;

char Byte(unsigned Value) {
    return static_cast<char>(Value & 0xFF);
}

// A write message's header: device address, command, then the target address
// high byte first (the data words that follow go low byte first).
ByteString WriteHeader(std::uint8_t Device, std::uint16_t Target) {
    return {Byte(Device), WriteCommand, Byte(Target >> 8), Byte(Target)};
}

} // namespace

TFPGADAP::TFPGADAP(TFPGACOMBase& Link) : TFPGADevice(Link) {}

TFPGADAP::~TFPGADAP() = default;

void TFPGADAP::InitCodecs() {
    ByteString Stream;
    BuildCodecInit0(Stream);
    SendPinStream(Stream);
    BuildCodecInit1(Stream);
    SendPinStream(Stream);
}

void TFPGADAP::SetMute(bool Mute) {
    BeginFrame();
    SendData({Byte(FAddress), MuteCommand, 0x00, Mute ? '\x01' : '\x00'});
    EndFrame();
}

void TFPGADAP::WriteBand(std::uint8_t BandOffset, const TBiquadCoeffs& Coeffs) {
    ByteString Block;
    for (std::int32_t Field : {Coeffs.B0, Coeffs.B1, Coeffs.B2, Coeffs.A1, Coeffs.A2})
        AppendUInt32LE(Block, static_cast<std::uint32_t>(Field));

    BeginFrame();
    SendData(WriteHeader(FAddress, CoeffBlockAddress) + Block);
    EndFrame();

    // The load word always follows the block, in a frame of its own.
    ByteString LoadWord = WriteHeader(FAddress, LoadWordAddress);
    AppendUInt32LE(LoadWord, BandOffset | (LoadCommand << 8));
    BeginFrame();
    SendData(LoadWord);
    EndFrame();
}

void TFPGADAP::BeginBlockWrite(std::uint16_t Address) {
    BeginFrame();
    SendData(WriteHeader(FAddress, Address));
}

void TFPGADAP::WriteBlockWord(std::uint32_t Value) {
    ByteString Word;
    AppendUInt32LE(Word, Value);
    SendData(Word);
}

void TFPGADAP::EndBlockWrite() {
    EndFrame();
}

} // namespace tonvale
