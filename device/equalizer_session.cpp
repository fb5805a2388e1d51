#include "device/equalizer_session.h"

namespace tonvale {

TEqualizerSession::TEqualizerSession(TFPGACOMBase& Link, TFPGADAP& Dap) : FLink(Link), FDap(Dap) {
    FLink.SetListener(this);
}

TEqualizerSession::~TEqualizerSession() {
    FLink.SetListener(nullptr);
}

void TEqualizerSession::InitCodecs() {
    FDap.InitCodecs();
    FCodecsSetUp = FLink.InStep();
}

void TEqualizerSession::LoadProgram() {
    FDap.BeginBlockWrite(ProgramAddress);
    for (const std::uint32_t Word : DspProgram)
        FDap.WriteBlockWord(Word);
    FDap.EndBlockWrite();
}

void TEqualizerSession::UpdateFilters(const TBandGains& Gains) {
    FLastSentGains = Gains;
    const TBandCoeffsSet Coeffs = EqualizerCoeffs(Gains);
    for (std::size_t I = 0; I < EqualizerBands.size(); ++I)
        FDap.WriteBand(EqualizerBands[I].Offset, Coeffs[I]);
}

void TEqualizerSession::SetMute(bool Mute) {
    FLastSentMute = Mute;
    FDap.SetMute(Mute);
}

void TEqualizerSession::StartUp() {
    InitCodecs();
    LoadProgram();
    UpdateFilters(FLastSentGains);
    if (FLastSentMute)
        FDap.SetMute(true);
}

void TEqualizerSession::StartUp(const TBandGains& Gains, bool Mute) {
    FLastSentGains = Gains;
    FLastSentMute = Mute;
    StartUp();
}

namespace {

// A port that has gone is closed already: one the link waits for goes on
// being waited for, and one that cannot come back stays as it is.
bool DeviceAway(ELineState State) {
    return State == ELineState::Gone || State == ELineState::Lost;
}

} // namespace

std::uint8_t TEqualizerSession::ReleasePort() {
    FReleased = FLink.Status();
    if (!DeviceAway(FReleased.State))
        FLink.Close();
    return FReleased.Port;
}

bool TEqualizerSession::UsePort(std::uint8_t Port) {
    const bool Opened = FLink.Open(Port);
    if (Opened)
        StartUp();
    return Opened;
}

// A port that has gone was never let go: the link goes on waiting for it. A
// board on a line that was in step has all it needs.
void TEqualizerSession::KeepPort() {
    const ELineState Was = FReleased.State;
    if (DeviceAway(Was) || Was == ELineState::NoPort)
        return;
    if (FLink.Open(FReleased.Port) && Was != ELineState::Ready)
        StartUp();
}

// The board kept what reached it whole; the codecs only need their set-up
// again when that was what got cut.
void TEqualizerSession::LineRecovered() {
    if (!FCodecsSetUp)
        InitCodecs();
    LoadProgram();
    UpdateFilters(FLastSentGains);
    FDap.SetMute(FLastSentMute);
}

void TEqualizerSession::PortReturned() {
    StartUp();
}

void TEqualizerSession::LineStatusChanged(const TLineStatus& Status) {
    if (FOnStatus)
        FOnStatus(Status);
}

} // namespace tonvale
