#pragma once

// The measurement from the command line, with no window: the signal written
// (--measure-signal) and a recording judged (--analyse), for a script that
// tests the board in the loop.

#include "ui/measure/measure_module.h"

#include <QString>

namespace tonvale {

// 0 written, 1 not.
int RunMeasureSignal(const QString& Path, double Seconds);

// 0 within the tolerance, 1 outside it or not measured (the reason on
// standard error).
int RunAnalyse(const TAnalyseRequest& Request);

} // namespace tonvale
