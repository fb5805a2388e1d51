#include "ui/presets/fit_import.h"

#include "dsp/equalizer_numbers.h"
#include "ui/tuning/band_names.h"
#include "ui/tuning/gain_scale.h"

#include <QDir>

namespace tonvale {

namespace {

QString Figures(const char* Range, const TFitError& Error) {
    return QStringLiteral("%1: RMS %2 dB, at most %3 dB off")
        .arg(QLatin1StringView(Range))
        .arg(Error.RmsDb, 0, 'f', 2)
        .arg(Error.MaxDb, 0, 'f', 2);
}

} // namespace

const TBandFitter& BoardFitter() {
    static const TBandFitter Fitter(BoardFitBands);
    return Fitter;
}

// A function's static is built once, by the first caller, and every other
// caller meanwhile waits for it.
TFitterAhead::TFitterAhead(bool Wanted) {
    if (Wanted)
        FBuilding = std::thread([] { BoardFitter(); });
}

TFitterAhead::~TFitterAhead() {
    if (FBuilding.joinable())
        FBuilding.join();
}

std::variant<TFitImport, TPresetError> ImportAndFit(QByteArrayView Bytes) {
    TFitImport Import;
    if (const TPresetRead Preset = ParsePreset(Bytes); Preset.Gains) {
        Import.Exact = true;
        Import.SourceDb = BoardFitter().CascadeOf(*Preset.Gains);
        Import.Result.Tenths = *Preset.Gains;
        Import.Result.CascadeDb = Import.SourceDb;
        return Import;
    }
    TFitSourceRead Read = ParseFitSource(Bytes);
    if (!Read.Source)
        return Read.Error;
    Import.Source = std::move(*Read.Source);
    Import.SourceDb = FitSourceDb(Import.Source);
    Import.Result = BoardFitter().Fit(Import.SourceDb);
    return Import;
}

std::variant<TFitImport, TPresetError> ImportAndFitFile(const QString& Path) {
    const auto Bytes = ReadPresetBytes(Path);
    if (const auto* Fault = std::get_if<TPresetError>(&Bytes))
        return *Fault;
    return ImportAndFit(std::get<QByteArray>(Bytes));
}

QString FitReport(const QString& Path, const TFitImport& Import) {
    return QStringLiteral("%1, fitted to the three bands:\n  %2")
        .arg(QDir::toNativeSeparators(Path), FitSummary(Import).join(QStringLiteral("\n  ")));
}

QStringList FitSummary(const TFitImport& Import) {
    QStringList Gains;
    for (std::size_t Band = 0; Band < BandFrequencies.size(); ++Band)
        Gains << QStringLiteral("%1 %2")
                     .arg(BandName(Band))
                     .arg(SpokenGain(PositionOfTenths(Import.Result.Tenths[Band])));
    QStringList Lines{Gains.join(QStringLiteral(", "))};
    if (Import.Exact) {
        Lines << QStringLiteral(
            "A preset of the board's own bands: loaded as it stands, not fitted");
        return Lines;
    }
    Lines << Figures("100 Hz to 10 kHz", Import.Result.Mid)
          << Figures("20 Hz to 20 kHz", Import.Result.Full);
    if (!Import.Source.Channel.isEmpty())
        Lines << QStringLiteral("Channel used: %1").arg(Import.Source.Channel);
    if (!Import.Source.LeftOut.isEmpty())
        Lines
            << QStringLiteral("Left out: %1").arg(Import.Source.LeftOut.join(QStringLiteral("; ")));
    return Lines;
}

} // namespace tonvale
