#pragma once

// The FPGA audio processor as a device on the link: codec set-up, block
// writes of 32-bit words, one band's coefficients, and mute.

#include "device/fpga_com_base.h"
#include "dsp/coeffs.h"

#include <cstdint>

namespace tonvale {

inline constexpr std::uint8_t DapAddress = 0xF1;

class TFPGADAP : public TFPGADevice {
public:
    explicit TFPGADAP(TFPGACOMBase& Link);
    ~TFPGADAP() override;

    void InitCodecs();
    void SetMute(bool Mute);
    void WriteBand(std::uint8_t BandOffset, const TBiquadCoeffs& Coeffs);
    void BeginBlockWrite(std::uint16_t Address);
    void WriteBlockWord(std::uint32_t Value);
    void EndBlockWrite();
};

} // namespace tonvale
