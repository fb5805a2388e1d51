#pragma once

// A measurement of the board from its recordings: the curve (relative to a
// flat reference when there is one) and the verdict against the gains that
// were sent, with the verdict in words. Shared by --analyse and the window.

#include "device/result.h"
#include "dsp/measure_verdict.h"
#include "dsp/sweep_analysis.h"
#include "ui/measure/audio_file.h"

#include <QString>

#include <array>
#include <variant>

namespace tonvale {

struct TMeasurement {
    TMeasuredCurve Curve; // relative to the reference when Relative
    bool Relative = false;
    double SweepStartSeconds = 0.0;
    TMeasureVerdict Verdict;
};

struct TMeasureRequest {
    double SweepSeconds = DefaultSweepSeconds;
    std::array<int, 3> SentTenths{};
    double ToleranceDb = DefaultToleranceDb;
};

// Reference may be null. A refusal is a sentence naming what was wrong.
TResult<TMeasurement, QString> MeasureBoard(const TRecording& Recording,
                                            const TRecording* Reference,
                                            const TMeasureRequest& Request);

// "The board plays what it was sent: within 0.2 dB from 50 Hz to 16 kHz",
// or one sentence per band that is off ("3 kHz measures +4.1 dB where
// +6.0 dB was sent: 1.9 dB short"), or where the curve is off the most.
QString VerdictText(const TMeasureVerdict& Verdict);

// "Sent +6.0, 0.0, -4.5 dB; measured +6.0, 0.0, -4.5 dB. From 50 Hz to
// 16 kHz: RMS 0.01 dB, largest 0.03 dB."
QString FiguresText(const TMeasureVerdict& Verdict);

// Why a recording cannot be measured, as the end of a sentence ("it clips:
// turn the level down"); empty for None.
QString ProblemText(EAnalysisProblem Problem);

// A number as a person reads it, in the language's own form ("6,0" in German).
QString ShownNumber(double Value, int Decimals);

// A gain in dB with its sign and one decimal, as the verdict writes it.
QString SignedDb(double Db);

} // namespace tonvale
