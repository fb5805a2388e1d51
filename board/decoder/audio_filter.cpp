#include "board/decoder/audio_filter.h"

#include "board/decoder/response.h"

namespace tonvale::board {

TAudioFilter::TAudioFilter(const TBoardState& State) : FMuted(State.Muted) {
    for (const auto& [Offset, Coeffs] : State.Bands)
        FStages.push_back({Coeffs, {}, {}});
}

void TAudioFilter::Process(std::span<float> Samples) {
    for (float& Sample : Samples) {
        double Value = Sample;
        for (TStage& Stage : FStages) {
            const TBandCoeffs& C = Stage.Coeffs;
            const double Out = (C.B0 * Value + C.B1 * Stage.X[0] + C.B2 * Stage.X[1] +
                                C.A1 * Stage.Y[0] + C.A2 * Stage.Y[1]) /
                               CoeffScale;
            Stage.X = {Value, Stage.X[0]};
            Stage.Y = {Out, Stage.Y[0]};
            Value = Out;
        }
        Sample = FMuted ? 0.0f : static_cast<float>(Value);
    }
}

} // namespace tonvale::board
