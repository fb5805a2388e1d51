#pragma once

// What the board is meant to play: the three band gains and mute. The one
// owner of both; the sliders, the gain labels, the Mute button, the session,
// the response window, undo, A/B and the presets read them here and change
// them here, and follow the signals. A change is signalled only when it
// changes something, band by band, so whatever sets the gains sends exactly
// what moving the sliders one after the other would send.

#include "dsp/equalizer_coeffs.h"
#include "dsp/equalizer_numbers.h"

#include <QObject>

#include <array>
#include <cstddef>

namespace tonvale {

// Gains in tenths of a dB, -120 to 120, in band order (300 Hz, 1 kHz, 3 kHz).
using TBandTenths = std::array<int, 3>;

class TTuningModel final : public QObject {
    Q_OBJECT

public:
    explicit TTuningModel(QObject* Parent = nullptr);

    int Tenths(std::size_t Band) const;
    TBandTenths AllTenths() const;
    // The gains as the filters take them, in dB.
    TBandGains Gains() const { return {FGain1, FGain2, FGain3}; }
    bool Muted() const { return FMuted; }

    // Out-of-range values are taken to the nearest end (+-12.0 dB); a boost
    // above the most boost is held there, and BoostHeld says so.
    void SetTenths(std::size_t Band, int Tenths);
    // The most any band may boost, for speakers that more would damage:
    // 120 (none) until set.
    void SetMostBoost(int Tenths);
    int MostBoost() const { return FMostBoost; }
    // In band order, each band that changes signalled on its own.
    void SetAllTenths(const TBandTenths& Tenths);
    void SetMuted(bool Muted);

signals:
    // Band counts from 0.
    void GainChanged(int Band);
    void MuteChanged(bool Muted);
    // Band was asked for Asked tenths and holds the most boost instead.
    void BoostHeld(int Band, int Asked);

private:
    float& GainOf(std::size_t Band);

    // The gain of each band in dB, the 32-bit float nearest to its tenths:
    // the values UpdateFilters sends.
    float FGain1 = 0;
    float FGain2 = 0;
    float FGain3 = 0;
    bool FMuted = false;
    int FMostBoost = MaxGainTenths;
};

} // namespace tonvale
