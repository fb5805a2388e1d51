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
        if (!Read)
            return {std::nullopt, PresetNotLoadedText(PresetPath, Read.Error()), {}};
        return {Read.Value(), {}, {}};
    }
    if (!FitPath.isEmpty()) {
        const auto Import = ImportAndFitFile(FitPath, MostBoostTenths);
        if (!Import)
            return {std::nullopt, FitNotDoneText(FitPath, Import.Error()), {}};
        const TFitImport& Fitted = Import.Value();
        return {Fitted.Result.Tenths, {}, FitReport(FitPath, Fitted)};
    }
    return {};
}

} // namespace tonvale
