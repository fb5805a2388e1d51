#pragma once

// The equalizer's numbers, which the filters, the board's program, the
// sliders, the presets and the response curves all share. Nothing but the
// standard library, so that any folder may include it.

#include <array>
#include <cstdint>

namespace tonvale {

// The bands' centre frequencies in Hz, in band order: every pass over the
// bands goes 300, 1000, 3000.
inline constexpr std::array<float, 3> BandFrequencies{300.0f, 1000.0f, 3000.0f};
// The one quality factor of every band, as the filters take it.
inline constexpr float EqualizerQ = 1.41f;
// The rate at which the processor runs the filters, in Hz.
inline constexpr double ProcessorSampleRate = 48000.0;
// A coefficient of 1.0 as the processor holds it: 24 fractional bits.
inline constexpr std::int32_t FixedPointOne = std::int32_t{1} << 24;
// Each band's gain, from -12 to +12 dB in steps of a tenth of a dB.
inline constexpr float MaxGainDb = 12.0f;
inline constexpr int TenthsPerDb = 10;
inline constexpr int MaxGainTenths = 120;
static_assert(MaxGainTenths == static_cast<int>(MaxGainDb) * TenthsPerDb);

// A gain in tenths of a dB as the filters take it: the 32-bit float nearest
// to Tenths / 10. Dividing the integer makes 0 a gain of +0, never -0.
constexpr float GainOfTenths(int Tenths) {
    return static_cast<float>(Tenths / static_cast<double>(TenthsPerDb));
}

} // namespace tonvale
