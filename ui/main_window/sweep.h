#pragma once

// The sweep animation's arithmetic: each band's sweep value, in dB, moves by
// its step every tick and turns just past ±11 dB, inside the sliders' range.

namespace tonvale {

// One step of a band; returns the slider position for the new value. The
// turning test comes before the step and is strict, so a value of exactly
// 11.0 goes one step further first. The position is that of Pos × 10
// tenths, formed exactly and truncated toward zero (so -Pos × 10 truncated),
// never rounded.
int StepSweep(float& Pos, float& Step);

} // namespace tonvale
