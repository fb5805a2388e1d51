#include "ui/presets/fit_import.h"

#include "dsp/equalizer_numbers.h"
#include "dsp/fit_verdict.h"
#include "dsp/other_tool_curves.h"
#include "ui/presets/filter_lines.h"
#include "ui/tuning/band_names.h"
#include "ui/tuning/gain_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <cmath>
#include <optional>

namespace tonvale {

namespace {

// The first grid frequency where Db is not finite.
std::optional<double> NotFiniteAt(const std::vector<double>& Db) {
    static const std::vector<double> Hz = FitFrequencies();
    for (std::size_t N = 0; N < Db.size(); ++N)
        if (!std::isfinite(Db[N]))
            return Hz[N];
    return std::nullopt;
}

// Two significant digits, as a person says it: "120 Hz", "9 kHz", "9.5 kHz".
QString FrequencyText(double Hz) {
    const double Rounded = QString::number(Hz, 'g', 2).toDouble();
    if (Rounded < 1000.0)
        return QStringLiteral("%1 Hz").arg(Rounded);
    return QStringLiteral("%1 kHz").arg(Rounded / 1000.0);
}

// One sentence for the verdict on the grid.
QString VerdictText(const TFitVerdict& Verdict) {
    if (Verdict.Close)
        return QCoreApplication::translate("Fit", "Close: within 1 dB almost everywhere");
    QStringList Where;
    if (Verdict.BelowHz > 0.0)
        Where << QCoreApplication::translate("Fit", "below %1").arg(FrequencyText(Verdict.BelowHz));
    const auto& Between = Verdict.Between;
    if (Between.size() > 2)
        Where << QCoreApplication::translate("Fit", "in %1 stretches between %2 and %3")
                     .arg(Between.size())
                     .arg(FrequencyText(Between.front().LowHz),
                          FrequencyText(Between.back().HighHz));
    else
        for (const TFitStretch& Stretch : Between)
            Where << QCoreApplication::translate("Fit", "between %1 and %2")
                         .arg(FrequencyText(Stretch.LowHz), FrequencyText(Stretch.HighHz));
    if (Verdict.AboveHz > 0.0)
        Where << QCoreApplication::translate("Fit", "above %1").arg(FrequencyText(Verdict.AboveHz));
    if (Where.isEmpty())
        return QCoreApplication::translate("Fit",
                                           "Rough: more than 1 dB off in many short stretches");
    const QString Last = Where.takeLast();
    const QString All = Where.isEmpty() ? Last
                                        : QCoreApplication::translate("Fit", "%1 and %2")
                                              .arg(Where.join(QStringLiteral(", ")), Last);
    return QCoreApplication::translate("Fit", "Rough: the three bands cannot follow the curve %1")
        .arg(All);
}

// At most this many of what was left out are named; the rest are counted.
constexpr qsizetype MaxNamedLeftOut = 4;

QString LeftOutText(const QStringList& LeftOut) {
    if (LeftOut.size() <= MaxNamedLeftOut + 1)
        return LeftOut.join(QStringLiteral("; "));
    return QCoreApplication::translate("Fit", "%1; and %2 more")
        .arg(LeftOut.first(MaxNamedLeftOut).join(QStringLiteral("; ")),
             QLocale(QLocale::English).toString(LeftOut.size() - MaxNamedLeftOut));
}

QString Figures(const QString& Range, const TFitError& Error) {
    return QCoreApplication::translate("Fit", "%1: RMS %L2 dB, at most %L3 dB off")
        .arg(Range)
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

TFitImportResult ImportAndFit(QByteArrayView Bytes, const QString& Folder, int MostBoostTenths) {
    const TFilterText Text = ReadFilterBytes(Bytes);
    TFitImport Import;
    if (const TPresetRead Preset = JudgeBoardBands(Text); Preset) {
        Import.Exact = true;
        Import.SourceDb = BoardFitter().CascadeOf(Preset.Value());
        Import.Result.Tenths = Preset.Value();
        Import.Result.CascadeDb = Import.SourceDb;
        return Import;
    }
    TFitSourceRead Read = JudgeFitSource(Text, Folder);
    if (!Read)
        return Read.Error();
    Import.Source = std::move(Read).Value();
    Import.SourceDb = FitSourceDb(Import.Source);
    if (const auto Point = NotFiniteAt(Import.SourceDb))
        return TPresetError{
            0, QCoreApplication::translate("Fit", "the file's curve is not a number at %1 Hz, so "
                                                  "nothing can be fitted to it")
                   .arg(FrequencyText(*Point))};
    // A graphic curve holds its tool's preamp as its level; filters leave
    // theirs out already.
    const EFitObjective Objective =
        Import.Source.Points.empty() ? EFitObjective::WithLevel : EFitObjective::WithoutLevel;
    auto Result = BoardFitter().Fit(Import.SourceDb, Objective, MostBoostTenths);
    if (!Result)
        return TPresetError{
            0, QCoreApplication::translate("Fit", "no gains of the three bands could be fitted to "
                                                  "the file's curve")};
    Import.Result = std::move(*Result);
    for (double& Db : Import.SourceDb)
        Db += Import.Result.LevelDb;
    return Import;
}

TFitImportResult ImportAndFitFile(const QString& Path, int MostBoostTenths) {
    const auto Bytes = ReadPresetBytes(Path);
    if (!Bytes)
        return Bytes.Error();
    return ImportAndFit(Bytes.Value(), FolderOf(Path), MostBoostTenths);
}

QString FitReport(const QString& Path, const TFitImport& Import) {
    return QCoreApplication::translate("Fit", "%1, fitted to the three bands:\n  %2")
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
        Lines << QCoreApplication::translate(
            "Fit", "A preset of the board's own bands: loaded as it stands, not fitted");
        return Lines;
    }
    Lines << VerdictText(JudgeFit(Import.SourceDb, Import.Result.CascadeDb))
          << Figures(QCoreApplication::translate("Fit", "100 Hz to 10 kHz"), Import.Result.Mid)
          << Figures(QCoreApplication::translate("Fit", "20 Hz to 20 kHz"), Import.Result.Full);
    if (std::abs(Import.Result.LevelDb) >= 0.05)
        Lines.last() +=
            QCoreApplication::translate("Fit", ", level left out: %1 dB (the board has no preamp)")
                .arg(-Import.Result.LevelDb, 0, 'f', 1);
    if (!Import.Source.Channel.isEmpty())
        Lines << QCoreApplication::translate("Fit", "Channel used: %1").arg(Import.Source.Channel);
    if (!Import.Source.LeftOut.isEmpty())
        Lines << QCoreApplication::translate("Fit", "Left out: %1")
                     .arg(LeftOutText(Import.Source.LeftOut));
    return Lines;
}

} // namespace tonvale
