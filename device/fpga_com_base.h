#pragma once

// The device link and the two frame formats on the line: device frames
// (1B 00, payload with every 1B doubled, 1B 01) and codec frames
// (1B, one byte 0x80 + pin state per step, 04).

#include "device/byte_string.h"
#include "device/line_tracker.h"
#include "device/simple232.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tonvale {

inline constexpr std::int32_t DefaultBaudRate = 115200;
inline const ByteString FrameStart{"\x1B\x00", 2};
inline const ByteString FrameEnd{"\x1B\x01", 2};

// Appends Value low byte first; a negative value as its two's complement.
void AppendUInt32LE(ByteString& Bytes, std::uint32_t Value);

// What the line is doing, as a user needs to know it.
enum class ELineState {
    NoPort,  // none chosen, or it could not be opened
    Ready,   // every byte sent so far reached the line
    Stalled, // bytes were dropped; nothing goes out until the line takes data again
    Gone,    // the device went away; the link waits for it to come back
    Lost,    // the device went away and cannot come back under its name: a
             // pseudo-terminal named by its node; a port must be chosen again
};

struct TLineStatus {
    ELineState State = ELineState::NoPort;
    std::uint8_t Port = 0; // the COM number last opened, 0 before any
    TComError Reason;      // what went wrong, if anything (Why None otherwise)
};

// Told when the board needs its state again, and when the line's state changes.
class TLinkListener {
public:
    // The line takes bytes again after some were dropped: the board holds
    // what reached it before and needs the current state.
    virtual void LineRecovered() = 0;
    // The port is back after it had gone; the board may have lost power.
    virtual void PortReturned() = 0;
    virtual void LineStatusChanged(const TLineStatus& Status) = 0;

protected:
    ~TLinkListener() = default;
};

class TFPGACOMBase {
public:
    TFPGACOMBase();
    ~TFPGACOMBase();
    TFPGACOMBase(const TFPGACOMBase&) = delete;
    TFPGACOMBase& operator=(const TFPGACOMBase&) = delete;

    bool Open(std::uint8_t Port);
    void Send(const ByteString& Bytes);

    // Waits until everything sent has left the driver; a line that does not
    // drain goes stalled, as after a write it did not take. False unless the
    // line is ready afterwards.
    bool Drain();
    // Closes the port, if one is open; sends nothing.
    void Close();
    const TLineStatus& Status() const { return FStatus; }
    // The port object, for what the open device is.
    const TSimple232& Port() const { return *FPort; }
    // What Send was given since the link was made, and how much of it the
    // driver took: what was sent, and what was not.
    struct TSendCount {
        std::size_t Given = 0;
        std::size_t Taken = 0;
    };
    const TSendCount& Sent() const { return FSent; }
    // False from a dropped or cut write until the recovery has gone out: a
    // caller can tell whether an operation reached the line whole.
    bool InStep() const {
        return FResending || FStatus.State == ELineState::Ready ||
               FStatus.State == ELineState::NoPort;
    }
    void SetListener(TLinkListener* Listener) { FListener = Listener; }
    // The port's tick (its input came, or a retry is due): notices a port
    // that went away, tries a stalled line again, and looks for a lost port.
    // An idle line that works has no ticks but those of its input.
    void Service();

private:
    bool TakesSends() const;
    bool WriteTracked(const ByteString& Bytes, std::size_t& Written);
    void WriteFailed(const TComError& Error);
    void PortLost(TComError Reason);
    void Resend(void (TLinkListener::*Notify)());
    void SetStatus(ELineState State, TComError Reason);

    std::unique_ptr<TSimple232> FPort;
    TLineTracker FTracker;
    TLineStatus FStatus;
    TSendCount FSent;
    TLinkListener* FListener = nullptr;
    // Inside Resend, until a write of it fails: the one time that a line
    // which is not ready takes sends.
    bool FResending = false;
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
