#pragma once

// The gains that the command line names, read and checked without a window:
// a preset's (--preset FILE) or those fitted to another tool's file (--fit
// FILE). For a start that has no box to show: --apply and a second start.

#include "dsp/equalizer_numbers.h"
#include "ui/presets/preset_file.h"

#include <QString>

#include <optional>

namespace tonvale {

struct TStartGains {
    std::optional<TPresetGains> Gains; // nullopt without Refusal: none named, 0 dB
    QString Refusal;                   // what the box says of a refused file
    QString FitReport;                 // the fit's gains and figures, for standard output
};

// A fit searches only the gains up to MostBoostTenths.
TStartGains ReadStartGains(const QString& PresetPath, const QString& FitPath,
                           int MostBoostTenths = MaxGainTenths);

// "FILE was not fitted to the three bands: REASON", one sentence.
QString FitNotDoneText(const QString& Path, const TPresetError& Error);

} // namespace tonvale
