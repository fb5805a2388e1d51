#pragma once

// "Import and fit": a file of another tool's read and fitted to the three
// bands, with the figures that say how close the fit is and what it left
// out. A file that loads as a preset is taken as it stands, never fitted:
// another tool's peaking filter is not the board's at the same Q.

#include "dsp/band_fit.h"
#include "ui/presets/fit_source.h"
#include "ui/presets/preset_file.h"

#include <QString>
#include <QStringList>

#include <thread>
#include <variant>
#include <vector>

namespace tonvale {

struct TFitImport {
    bool Exact = false; // a preset of the board's own bands, loaded as it stands
    TFitSource Source;
    // On FitFrequencies(), without the preamp; a graphic curve with the level
    // the fit left out added, so that it lies where the bands are compared.
    std::vector<double> SourceDb;
    TFitResult Result; // the gains; for an exact preset, its own
};

// The fitter of the board's three bands, built on first use.
const TBandFitter& BoardFitter();

// Builds BoardFitter() on a thread of its own from the moment a start knows
// that it will fit a file, while the start goes on: whoever asks for it
// first after that waits for what is left. Joined when it goes.
class TFitterAhead {
public:
    explicit TFitterAhead(bool Wanted);
    ~TFitterAhead();
    TFitterAhead(const TFitterAhead&) = delete;
    TFitterAhead& operator=(const TFitterAhead&) = delete;

private:
    std::thread FBuilding;
};

// Folder: where the file's Include: lines are looked for; empty for none.
// A board's most boost bounds the fit: the optimum over the gains up to it.
using TFitImportResult = TResult<TFitImport, TPresetError>;
TFitImportResult ImportAndFit(QByteArrayView Bytes, const QString& Folder = {},
                              int MostBoostTenths = MaxGainTenths);
TFitImportResult ImportAndFitFile(const QString& Path, int MostBoostTenths = MaxGainTenths);

// The gains, the figures and what was left out, a line each, as the preview
// and the command line show them.
QStringList FitSummary(const TFitImport& Import);
// The file at Path and its summary, as `--fit` prints it, without the end
// of its last line.
QString FitReport(const QString& Path, const TFitImport& Import);

} // namespace tonvale
