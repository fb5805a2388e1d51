#include "ui/main_window/sweep.h"

#include "ui/tuning/gain_scale.h"

#include <cmath>

namespace tonvale {

int StepSweep(float& Pos, float& Step) {
    if (Pos > 11.0f)
        Step = -Step;
    if (Pos < -11.0f)
        Step = -Step;
    Pos = Pos + Step;
    return PositionOfTenths(static_cast<int>(std::trunc(static_cast<double>(Pos) * TenthsPerDb)));
}

} // namespace tonvale
