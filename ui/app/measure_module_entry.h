#pragma once

// The measurement's functions as the module hands them to the program; a
// program that links the measurement (the tests) uses them directly.

#include "ui/measure/measure_module.h"

namespace tonvale {

const TMeasureModule& LinkedMeasureModule();

} // namespace tonvale
