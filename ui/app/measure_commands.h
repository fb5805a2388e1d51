#pragma once

// The measurement from the command line, with no window: the signal written
// (--measure-signal) and a recording judged (--analyse), for a script that
// tests the board in the loop.

#include "dsp/measure_verdict.h"
#include "dsp/sweep_signal.h"

#include <QString>

#include <array>

namespace tonvale {

// 0 written, 1 not.
int RunMeasureSignal(const QString& Path, double Seconds);

struct TAnalyseRequest {
    QString Recording;
    QString Reference; // empty: none
    int Channel = 0;   // counted from 1; 0 the louder
    double SweepSeconds = DefaultSweepSeconds;
    std::array<int, 3> SentTenths{};
    double ToleranceDb = DefaultToleranceDb;
    bool Json = false;
    QString CurvePath; // the measured curve as a graphic curve, when named
    QString CsvPath;   // and as CSV
};

// 0 within the tolerance, 1 outside it or not measured (the reason on
// standard error).
int RunAnalyse(const TAnalyseRequest& Request);

} // namespace tonvale
