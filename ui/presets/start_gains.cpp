#include "ui/presets/start_gains.h"

#include "ui/presets/fit_import.h"
#include "ui/widgets/shown_text.h"

#include <QCoreApplication>
#include <QDir>

#include <variant>

namespace tonvale {

namespace {
struct TStartGainsText {
    Q_DECLARE_TR_FUNCTIONS(StartGains)
};
} // namespace

QString FitNotDoneText(const QString& Path, const TPresetError& Error) {
    return TStartGainsText::tr("%1 was not fitted to the three bands: %2")
        .arg(ShownPath(Path), Error.Text());
}

TStartGains ReadStartGains(const QString& PresetPath, const QString& FitPath, int MostBoostTenths) {
    if (!PresetPath.isEmpty()) {
        const TPresetRead Read = ReadPresetFile(PresetPath);
        if (!Read.Gains)
            return {std::nullopt, PresetNotLoadedText(PresetPath, Read.Error), {}};
        return {Read.Gains, {}, {}};
    }
    if (!FitPath.isEmpty()) {
        const auto Import = ImportAndFitFile(FitPath, MostBoostTenths);
        if (const auto* Fault = std::get_if<TPresetError>(&Import))
            return {std::nullopt, FitNotDoneText(FitPath, *Fault), {}};
        const TFitImport& Fitted = std::get<TFitImport>(Import);
        return {Fitted.Result.Tenths, {}, FitReport(FitPath, Fitted)};
    }
    return {};
}

} // namespace tonvale
