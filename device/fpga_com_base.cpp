#include "device/fpga_com_base.h"

#include <chrono>
#include <utility>

namespace tonvale {
namespace {

constexpr char EscapeByte = '\x1B';
constexpr char CodecLeadIn = '\x1B';
constexpr char CodecTerminator = '\x04';
constexpr unsigned char PinByteBase = 0x80;
constexpr unsigned char PinLevels = 0x0F;
// Nothing ticks on an idle line; a stalled one is tried again every 20 ms,
// and a lost port is looked for four times a second.
constexpr std::chrono::milliseconds RetryInterval{20};
constexpr std::chrono::milliseconds ReopenInterval{250};

} // namespace

void AppendUInt32LE(ByteString& Bytes, std::uint32_t Value) {
    for (int Shift = 0; Shift < 32; Shift += 8)
        Bytes.push_back(static_cast<char>((Value >> Shift) & 0xFF));
}

TFPGACOMBase::TFPGACOMBase() : FPort(std::make_unique<TSimple232>()) {
    FPort->OnTick([this] { Service(); });
}

TFPGACOMBase::~TFPGACOMBase() = default;

// The line tracker lives on across a reopen of the same port: its board may
// still be halfway through a frame that the next bytes must not complete.
bool TFPGACOMBase::Open(std::uint8_t Port) {
    if (FPort->IsOpen())
        FPort->Close();
    if (Port != FStatus.Port)
        FTracker.Reset();
    FStatus.Port = Port;
    const TComResult Opened = FPort->Open(Port, DefaultBaudRate);
    SetStatus(Opened ? ELineState::Ready : ELineState::NoPort, Opened.Error());
    return Opened.Ok();
}

bool TFPGACOMBase::Drain() {
    if (!TakesSends())
        return false;
    if (const TComResult Drained = FPort->Drain(); !Drained)
        WriteFailed(Drained.Error());
    return FStatus.State == ELineState::Ready;
}

void TFPGACOMBase::Close() {
    if (FPort->IsOpen())
        FPort->Close();
    SetStatus(ELineState::NoPort, {});
}

// Once a write is dropped or cut, nothing more goes out until the recovery:
// the rest of a message must not reach the board without its beginning. The
// first bytes after a cut bring the board's reader back to a frame boundary;
// on a line that never had a cut there are none.
void TFPGACOMBase::Send(const ByteString& Bytes) {
    FSent.Given += Bytes.size();
    if (!TakesSends())
        return;
    std::size_t Written = 0;
    const ByteString Resync = FTracker.Resync();
    if (!Resync.empty() && !WriteTracked(Resync, Written))
        return;
    WriteTracked(Bytes, Written);
    FSent.Taken += Written;
}

bool TFPGACOMBase::TakesSends() const {
    return FPort->IsOpen() && (FStatus.State == ELineState::Ready || FResending);
}

bool TFPGACOMBase::WriteTracked(const ByteString& Bytes, std::size_t& Written) {
    Written = 0;
    const TComResult Whole = FPort->Write(Bytes, Written);
    FTracker.Feed(std::string_view(Bytes).substr(0, Written));
    if (!Whole)
        WriteFailed(Whole.Error());
    return Whole.Ok();
}

void TFPGACOMBase::WriteFailed(const TComError& Error) {
    FResending = false;
    if (Error.Fault == TComFault::Gone || ComPortGone())
        PortLost(Error);
    else
        SetStatus(ELineState::Stalled, Error);
}

// A device that nothing tells from the next one to get its name is not
// waited for: whatever appears there later is another program's.
void TFPGACOMBase::PortLost(TComError Reason) {
    FPort->Close();
    if (!FPort->CanReturn()) {
        Reason.Step = platform::PortStep::NoReturn;
        Reason.StepDevice = FPort->Device();
        SetStatus(ELineState::Lost, std::move(Reason));
        return;
    }
    SetStatus(ELineState::Gone, std::move(Reason));
}

void TFPGACOMBase::Service() {
    switch (FStatus.State) {
    case ELineState::Ready:
    case ELineState::Stalled:
        if (ComPortGone())
            PortLost({.Fault = TComFault::Gone, .Why = platform::PortWhy::Vanished});
        else if (FStatus.State == ELineState::Stalled)
            Resend(&TLinkListener::LineRecovered);
        break;
    case ELineState::Gone:
        // Another device in its place gets nothing, but the user hears of it.
        if (const TComResult Reopened = FPort->Reopen()) {
            FStatus.Port = FPort->PortNumber(); // the same device, maybe under another number
            Resend(&TLinkListener::PortReturned);
        } else if (Reopened.Error().Fault == TComFault::Replaced)
            SetStatus(ELineState::Gone, Reopened.Error());
        break;
    case ELineState::NoPort:
    case ELineState::Lost:
        break;
    }
}

// The link takes the line as ready, the listener sends what the board needs,
// and the link looks once whether all of it went out. While the line is
// still stalled the first write fails at once, so a try per tick costs
// nothing; one that gets halfway leaves the tracker where the bytes stopped.
void TFPGACOMBase::Resend(void (TLinkListener::*Notify)()) {
    FResending = true;
    if (FListener != nullptr)
        (FListener->*Notify)();
    if (std::exchange(FResending, false))
        SetStatus(ELineState::Ready, {});
}

// Only a change of state is news, and a repeated failure is not; but "no
// port" always is: it follows the user's own choice of a port, or of none.
// While the port is gone, a new finding in its place is news too.
void TFPGACOMBase::SetStatus(ELineState State, TComError Reason) {
    const bool Changed = State != FStatus.State || State == ELineState::NoPort ||
                         (State == ELineState::Gone && Reason != FStatus.Reason);
    FStatus.State = State;
    FStatus.Reason = std::move(Reason);
    FPort->TickEvery(State == ELineState::Stalled ? RetryInterval
                     : State == ELineState::Gone  ? ReopenInterval
                                                  : std::chrono::milliseconds(0));
    if (Changed && FListener != nullptr)
        FListener->LineStatusChanged(FStatus);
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
