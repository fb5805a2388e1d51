#pragma once

// What the program must set the board up with, written out by hand so the
// board's tests do not take it from the program's own code.

#include <cstdint>
#include <vector>

namespace tonvale::testing {

// The codecs' set-up: register and value of each write, codec 0 and codec 1.
struct TSetupRow {
    int Reg;
    int Value0;
    int Value1;
};
inline constexpr TSetupRow CodecSetup[] = {{15, 0x000, 0x000}, {0, 0x117, 0x117}, {1, 0x117, 0x117},
                                           {2, 0x1F9, 0x1F9},  {3, 0x1F9, 0x1F9}, {4, 0x012, 0x012},
                                           {5, 0x001, 0x001},  {6, 0x000, 0x000}, {7, 0x046, 0x006},
                                           {8, 0x000, 0x000},  {9, 0x001, 0x001}};

// The processor's program, loaded at 0x0000.
inline const std::vector<std::uint32_t> DspProgram{0x10000000, 0x10F00808, 0x10F01010, 0x10114000,
                                                   0x10F14808, 0x10F15010, 0x01000000};

} // namespace tonvale::testing
