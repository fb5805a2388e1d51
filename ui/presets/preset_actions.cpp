#include "ui/presets/preset_actions.h"

#include "ui/presets/fit_import.h"
#include "ui/presets/preset_folder.h"
#include "ui/presets/recent_presets.h"
#include "ui/presets/start_gains.h"
#include "ui/tuning/tuning_history.h"
#include "ui/tuning/tuning_model.h"
#include "ui/widgets/desktop_window.h"
#include "ui/widgets/shown_text.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace tonvale {

namespace {

QString FileTypes() {
    return TPresetActions::tr("Presets (*.txt);;All files (*)");
}
QString FitFileTypes() {
    return TPresetActions::tr("Equalizer files (*.txt *.json);;All files (*)");
}

void Print(std::FILE* Stream, const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

// A start that cannot have its gains goes on at 0 dB and says why, on
// standard error for a script and in a box for the desktop.
void TellStartFailure(const QString& Text) {
    Print(stderr, QStringLiteral("tonvale: %1\n").arg(Text));
    QMessageBox::warning(nullptr, WindowCaption, Text);
}

} // namespace

TPresetActions::TPresetActions(QWidget& Window, TTuningModel& Tuning, TTuningHistory& History,
                               const QString& StartFile)
    : QObject(&Window), acSavePreset(new QAction(tr("Save preset..."), &Window)),
      acLoadPreset(new QAction(tr("Load preset..."), &Window)),
      acImportFit(new QAction(tr("Import and fit..."), &Window)), FWindow(Window), FTuning(Tuning),
      FHistory(History), FFolder(PresetDialogFolder(StartFile)) {
    acSavePreset->setObjectName(QStringLiteral("acSavePreset"));
    acSavePreset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acLoadPreset->setObjectName(QStringLiteral("acLoadPreset"));
    acLoadPreset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    acImportFit->setObjectName(QStringLiteral("acImportFit"));
    acImportFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Window.addAction(acSavePreset);
    Window.addAction(acLoadPreset);
    Window.addAction(acImportFit);
    connect(acSavePreset, &QAction::triggered, this, [this] { SavePresetClick(); });
    connect(acLoadPreset, &QAction::triggered, this, [this] { LoadPresetClick(); });
    connect(acImportFit, &QAction::triggered, this, [this] { ImportFitClick(); });
}

// Qt's own dialog; it asks before a save replaces a file.
QString TPresetActions::AskForFile(EAsk Purpose) {
    const bool Saving = Purpose == EAsk::Save;
    const QString Title = Saving                  ? tr("Save preset")
                          : Purpose == EAsk::Load ? tr("Load preset")
                                                  : tr("Import and fit");
    QFileDialog Dialog(&FWindow, Title, FFolder,
                       Purpose == EAsk::Import ? FitFileTypes() : FileTypes());
    Dialog.setObjectName(QStringLiteral("dlgPresetFile"));
    Dialog.setAcceptMode(Saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(Saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (Saving) {
        Dialog.setDefaultSuffix(QStringLiteral("txt"));
        // The preset last loaded or saved, where there is one.
        const QString Last = QFileInfo(RecentPresets().value(0)).fileName();
        Dialog.selectFile(Last.isEmpty() ? QStringLiteral("preset.txt") : Last);
    }
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return {};
    const QString Path = Dialog.selectedFiles().constFirst();
    FFolder = QFileInfo(Path).absolutePath();
    RememberPresetFolder(FFolder);
    return Path;
}

void TPresetActions::SavePresetClick() {
    const QString Path = AskForFile(EAsk::Save);
    if (!Path.isEmpty())
        SavePreset(Path);
}

void TPresetActions::LoadPresetClick() {
    const QString Path = AskForFile(EAsk::Load);
    if (!Path.isEmpty())
        LoadPreset(Path);
}

void TPresetActions::ImportFitClick() {
    const QString Path = AskForFile(EAsk::Import);
    if (!Path.isEmpty())
        ImportFit(Path);
}

bool TPresetActions::SavePreset(const QString& Path) {
    const TSaveResult Saved = WritePresetFile(Path, FTuning.AllTenths());
    if (Saved) {
        Remember(Path);
        return true;
    }
    QMessageBox::warning(
        &FWindow, WindowCaption,
        tr("The preset could not be saved to %1.\n\n%2").arg(ShownPath(Path), Saved.Error()));
    return false;
}

bool TPresetActions::LoadPreset(const QString& Path) {
    const TPresetRead Read = ReadPresetFile(Path);
    if (!Read) {
        OfferFit(Path, Read.Error());
        return false;
    }
    FHistory.ApplyGains(tr("Load preset %1").arg(Escaped(QFileInfo(Path).fileName())),
                        Read.Value());
    Remember(Path);
    return true;
}

void TPresetActions::Remember(const QString& Path) {
    RememberRecentPreset(Path);
    emit RecentChanged();
}

bool TPresetActions::RestoreGains(const QString& Path, const QString& Step) {
    const TPresetRead Read = ReadPresetFile(Path);
    if (!Read) {
        QMessageBox::warning(&FWindow, WindowCaption,
                             tr("The gains in %1 could not be restored: %2")
                                 .arg(ShownPath(Path), Read.Error().Text()));
        return false;
    }
    FHistory.ApplyGains(Step, Read.Value());
    return true;
}

// One undo step, as a loaded preset is.
void TPresetActions::ApplyFit(const TPresetGains& Gains) {
    FHistory.ApplyGains(tr("Import and fit %1").arg(FFitName), Gains);
}

// Other frequencies, types, Q or a preamp: what the fit is for.
void TPresetActions::OfferFit(const QString& Path, const TPresetError& Refusal) {
    const auto Import = ImportAndFitFile(Path, FTuning.MostBoost());
    if (!Import) {
        QMessageBox::warning(&FWindow, WindowCaption, PresetNotLoadedText(Path, Refusal));
        return;
    }
    const auto Answer = QMessageBox::question(&FWindow, WindowCaption,
                                              PresetNotLoadedText(Path, Refusal) +
                                                  tr("\n\nFit it to the three bands?"));
    if (Answer == QMessageBox::Yes)
        Preview(Import.Value(), Path);
}

void TPresetActions::Preview(const TFitImport& Import, const QString& Path) {
    FFitName = Escaped(QFileInfo(Path).fileName());
    emit FitImported(Import, FFitName);
}

bool TPresetActions::ImportFit(const QString& Path) {
    const auto Import = ImportAndFitFile(Path, FTuning.MostBoost());
    if (!Import) {
        QMessageBox::warning(&FWindow, WindowCaption, FitNotDoneText(Path, Import.Error()));
        return false;
    }
    Preview(Import.Value(), Path);
    return true;
}

std::optional<TPresetGains> LoadStartPreset(const QString& Path) {
    const TPresetRead Read = ReadPresetFile(Path);
    if (Read)
        return Read.Value();
    TellStartFailure(PresetNotLoadedText(Path, Read.Error()));
    return std::nullopt;
}

std::optional<TPresetGains> LoadStartFit(const QString& Path, int MostBoostTenths) {
    const auto Import = ImportAndFitFile(Path, MostBoostTenths);
    if (!Import) {
        TellStartFailure(FitNotDoneText(Path, Import.Error()));
        return std::nullopt;
    }
    const TFitImport& Fitted = Import.Value();
    Print(stdout, FitReport(Path, Fitted) + u'\n');
    return Fitted.Result.Tenths;
}

} // namespace tonvale
