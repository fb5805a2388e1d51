#pragma once

// The line, one byte at a time. Two frame formats share it:
//   device frame: 1B 00, payload with every 1B sent as 1B 1B, 1B 01
//   codec frame:  1B, one byte 0x80 + pin state per step, 04
// Whatever neither allows is reported once for each run of discarded bytes,
// and decoding picks up again at the next frame start. Frames are held whole
// until they end, up to a fixed size, so no input makes it grow without bound.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tonvale::board {

// Longest payload accepted: a write message of 256 words.
inline constexpr std::size_t MaxDevicePayload = 4 + 256 * 4;
// Longest codec frame accepted, in pin states; a set-up stream has 583.
inline constexpr std::size_t MaxCodecPins = 4096;

class TFrameSink {
public:
    // The payload after unescaping.
    virtual void DeviceFrame(std::span<const std::uint8_t> Payload) = 0;
    // The pin states (0x00..0x0F), first to last.
    virtual void CodecFrame(std::span<const std::uint8_t> Pins) = 0;
    virtual void LineError(std::string Text) = 0;

protected:
    ~TFrameSink() = default;
};

class TLineDecoder {
public:
    explicit TLineDecoder(TFrameSink& Sink);

    void Push(std::uint8_t Byte);

private:
    enum class EState { Idle, IdleEscape, Device, DeviceEscape, Codec };
    enum class EDiscard { Stray, DoubleEscape, EndMarker, EmptyCodecFrame, OpensNothing };

    void PushIdleEscape(std::uint8_t Byte);
    void PushDevice(std::uint8_t Byte);
    void AppendPayload(std::uint8_t Byte);
    void PushDeviceEscape(std::uint8_t Byte);
    void PushCodec(std::uint8_t Byte);
    void StartDeviceFrame();
    void StartCodecFrame(std::uint8_t PinByte);
    // Reports the byte unless the current run of discarded bytes has been
    // reported already.
    void Discard(EDiscard Why, std::uint8_t Byte, EState Next);
    static std::string DiscardText(EDiscard Why, std::uint8_t Byte);
    // Drops the frame being read; what follows is discarded up to a frame start.
    void AbandonFrame(const std::string& Text, EState Next);

    TFrameSink& FSink;
    EState FState = EState::Idle;
    bool FDiscarding = false;
    std::vector<std::uint8_t> FFrame;
};

} // namespace tonvale::board
