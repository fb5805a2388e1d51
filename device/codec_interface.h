#pragma once

// Pin-state streams for the codecs' four-line control bus. A PinState holds
// CS1 (bit 3), CS0 (bit 2), SDIN (bit 1) and SCLK (bit 0); idle is 0x0C.

#include "device/byte_string.h"

#include <cstdint>
#include <memory>

namespace tonvale {

class TCodecInterfaceBuilder {
public:
    void Emit();
    void Clear();
    void Hold();
    void SelectCodec0();
    void ReleaseCodec0();
    void SelectCodec1();
    void ReleaseCodec1();
    void ClockHigh();
    void ClockLow();
    void DataHigh();
    void DataLow();
    void TakeStream(ByteString& Output);

private:
    ByteString FStream;
    std::uint8_t FCs0 = 1;
    std::uint8_t FCs1 = 1;
    std::uint8_t FSclk = 0;
    std::uint8_t FSdin = 0;
};

class TCodecInterface {
public:
    TCodecInterface();
    virtual ~TCodecInterface();
    TCodecInterface(const TCodecInterface&) = delete;
    TCodecInterface& operator=(const TCodecInterface&) = delete;

    // The 53-step stream of one 16-bit register write.
    void BuildRegisterWrite(std::uint8_t Codec, std::uint8_t Reg, std::uint16_t Value,
                            ByteString& Output);

private:
    std::unique_ptr<TCodecInterfaceBuilder> FBuilder;
};

// The fixed set-up streams of codec 0 and codec 1, 583 pin states each.
void BuildCodecInit0(ByteString& Output);
void BuildCodecInit1(ByteString& Output);

} // namespace tonvale
