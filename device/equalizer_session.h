#pragma once

// What the board needs from the equalizer, and in which order: the start-up
// (codecs, program, bands), the three-band update, mute, and the state again
// whenever the line dropped some of it, the port came back or the user chose
// another port.

#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/equalizer_coeffs.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tonvale {

struct TEqualizerBand {
    float Freq; // Hz
    std::uint8_t Offset;
};

// Each band's frequency with the offset at which the program takes its
// coefficients.
inline constexpr std::array<TEqualizerBand, 3> EqualizerBands{
    {{BandFrequencies[0], 0}, {BandFrequencies[1], 8}, {BandFrequencies[2], 16}}};
inline constexpr std::uint16_t ProgramAddress = 0x0000;
inline constexpr std::array<std::uint32_t, 7> DspProgram{
    0x10000000, 0x10F00808, 0x10F01010, 0x10114000, 0x10F14808, 0x10F15010, 0x01000000};

class TEqualizerSession final : private TLinkListener {
public:
    using TStatusHandler = std::function<void(const TLineStatus& Status)>;

    TEqualizerSession(TFPGACOMBase& Link, TFPGADAP& Dap);
    ~TEqualizerSession();
    TEqualizerSession(const TEqualizerSession&) = delete;
    TEqualizerSession& operator=(const TEqualizerSession&) = delete;

    void InitCodecs();
    void LoadProgram();
    void UpdateFilters(const TBandGains& Gains);
    void SetMute(bool Mute);
    // Everything a new board needs: codecs, program, the bands as they are
    // now, and mute when it is on.
    void StartUp();
    // The same for a board that is to hold Gains, and Mute, from now on: the
    // window's start and a start without a window send exactly this.
    void StartUp(const TBandGains& Gains, bool Mute);

    // Choosing the port again. The dialog lists only ports that nobody
    // holds, so ours is let go first, unless it has gone already (the link
    // waits for it, or it cannot come back); returns the port last opened, 0
    // for none.
    std::uint8_t ReleasePort();
    // The user chose Port: a board there gets the whole start-up. As Open.
    bool UsePort(std::uint8_t Port);
    // The user kept what there was: the port in use is opened again, and a
    // board that had missed something gets the whole start-up.
    void KeepPort();

    void OnLineStatus(TStatusHandler Handler) { FOnStatus = std::move(Handler); }

private:
    void LineRecovered() override;
    void PortReturned() override;
    void LineStatusChanged(const TLineStatus& Status) override;

    TFPGACOMBase& FLink;
    TFPGADAP& FDap;
    // What the board was last sent: the bands and mute as last handed to the
    // line, which a board that missed them gets again. What it is meant to
    // play is decided above; this is only the copy for the resend.
    TBandGains FLastSentGains{};
    bool FLastSentMute = false;
    // The line as it was when the port was let go for the dialog.
    TLineStatus FReleased;
    // Whether the codecs got their whole set-up since the board was last new.
    bool FCodecsSetUp = false;
    TStatusHandler FOnStatus;
};

} // namespace tonvale
