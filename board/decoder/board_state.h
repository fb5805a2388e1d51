#pragma once

// Everything the board holds: what the codecs and the processor were told,
// and how much of the line it has read.

#include "board/decoder/board_events.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tonvale::board {

inline constexpr std::uint8_t ProcessorAddress = 0xF1;
inline constexpr std::uint16_t ProgramAddress = 0x0000;
inline constexpr std::uint16_t CoeffBlockAddress = 0x2000;
inline constexpr std::uint16_t LoadWordAddress = 0x2020;
inline constexpr std::size_t ProgramMemoryWords = 256;
inline constexpr std::size_t CodecRegisterCount = 128;

struct TBoardCounters {
    std::uint64_t Bytes = 0;
    std::uint64_t DeviceFrames = 0;
    std::uint64_t CodecFrames = 0;
    std::uint64_t CodecWrites = 0;
    std::uint64_t Errors = 0;
    std::uint64_t Frames() const { return DeviceFrames + CodecFrames; }
};

using TCodecRegisters = std::array<std::optional<std::uint16_t>, CodecRegisterCount>;

struct TBoardState {
    // Registers never written stay empty.
    std::array<TCodecRegisters, 2> Codecs;
    // Program memory from 0x0000, as far up as it has been written.
    std::vector<std::uint32_t> Program;
    // The coefficient block last written at 0x2000; it stays there after a
    // load word has copied it into a band, as a register would.
    std::optional<TBandCoeffs> StagedBlock;
    // Committed coefficients by band offset.
    std::map<std::uint8_t, TBandCoeffs> Bands;
    bool Muted = false;
    TBoardCounters Counters;
};

} // namespace tonvale::board
