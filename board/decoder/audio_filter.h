#pragma once

// The board playing audio: the committed bands in cascade, in the order of
// their offsets, each run as the processor's difference equation over the
// coefficients' own integers (24 fractional bits) in double precision, and
// silence while muted. The processor's own word widths are not known here;
// this is the exact arithmetic of the coefficients, not a model of the codecs.

#include "board/decoder/board_state.h"

#include <array>
#include <span>
#include <vector>

namespace tonvale::board {

class TAudioFilter {
public:
    explicit TAudioFilter(const TBoardState& State);

    // Filters Samples of one channel in place, carrying on from the last call.
    void Process(std::span<float> Samples);

private:
    struct TStage {
        TBandCoeffs Coeffs;
        std::array<double, 2> X{}, Y{};
    };
    std::vector<TStage> FStages;
    bool FMuted;
};

} // namespace tonvale::board
