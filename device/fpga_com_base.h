#pragma once

// The device link and the two frame formats on the line: device frames
// (1B 00, payload with every 1B doubled, 1B 01) and codec frames
// (1B, one byte 0x80 + pin state per step, 04).

#include "device/byte_string.h"
#include "device/simple232.h"

#include <cstdint>
#include <memory>

namespace tonvale {

inline constexpr std::int32_t DefaultBaudRate = 115200;
inline const ByteString FrameStart{"\x1B\x00", 2};
inline const ByteString FrameEnd{"\x1B\x01", 2};

// Appends Value low byte first; a negative value as its two's complement.
void AppendUInt32LE(ByteString& Bytes, std::uint32_t Value);

class TFPGACOMBase {
public:
    TFPGACOMBase();
    ~TFPGACOMBase();
    TFPGACOMBase(const TFPGACOMBase&) = delete;
    TFPGACOMBase& operator=(const TFPGACOMBase&) = delete;

    bool Open(std::uint8_t Port);
    void Send(const ByteString& Bytes);

private:
    std::unique_ptr<TSimple232> FPort;
};

class TFPGADevice {
public:
    explicit TFPGADevice(TFPGACOMBase& Link);
    virtual ~TFPGADevice();
    TFPGADevice(const TFPGADevice&) = delete;
    TFPGADevice& operator=(const TFPGADevice&) = delete;

    void SetAddress(std::uint8_t Value);
    void SendData(const ByteString& Data);
    void BeginFrame();
    void EndFrame();
    void SendPinStream(const ByteString& Stream);

protected:
    TFPGACOMBase& FLink;
    std::uint8_t FAddress = 0;
};

} // namespace tonvale
