#pragma once

// "Save preset..." and "Load preset..." for the main window's context menu,
// and the preset named on the command line. A loaded preset moves the band
// sliders as Flat does: the tuning takes the bands one after the other, and
// each change sends the three.

#include "ui/presets/fit_import.h"
#include "ui/presets/preset_file.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QWidget;

namespace tonvale {

class TTuningHistory;
class TTuningModel;

class TPresetActions final : public QObject {
    Q_OBJECT

public:
    // Adds the three actions to Window. The file dialogs start in the folder of
    // StartFile, when given, and then in the folder last used.
    // A loaded preset is one step of History.
    TPresetActions(QWidget& Window, TTuningModel& Tuning, TTuningHistory& History,
                   const QString& StartFile);

    // Ask for a file, then save, load or import it.
    void SavePresetClick();
    void LoadPresetClick();
    void ImportFitClick();
    // Say in a message box when it fails; true when done. A preset that is
    // refused but that the fit can read is offered to the fit in the box.
    bool SavePreset(const QString& Path);
    bool LoadPreset(const QString& Path);
    // Gains kept by the program itself, loaded as a preset as one step named
    // Step; not a recent preset.
    bool RestoreGains(const QString& Path, const QString& Step);
    // Reads and fits Path, and hands the result to FitImported; a file that
    // loads as a preset is taken as it stands.
    bool ImportFit(const QString& Path);
    // The previewed fit's gains, applied as a loaded preset is: one undo
    // step, band by band, each band that changes sending the three bands.
    void ApplyFit(const TPresetGains& Gains);

    const QString& Folder() const { return FFolder; }

    QAction* const acSavePreset; // Ctrl+S
    QAction* const acLoadPreset; // Ctrl+L
    QAction* const acImportFit;  // "Import and fit...", Ctrl+I

signals:
    // A preset was loaded or saved: it is the newest of the recent ones.
    void RecentChanged();
    // A fit to preview; Name is the file's, for the user.
    void FitImported(const tonvale::TFitImport& Import, const QString& Name);

private:
    enum class EAsk { Save, Load, Import };
    QString AskForFile(EAsk Purpose);
    void Remember(const QString& Path);
    void OfferFit(const QString& Path, const TPresetError& Refusal);
    void Preview(const TFitImport& Import, const QString& Path);

    QWidget& FWindow;
    TTuningModel& FTuning;
    TTuningHistory& FHistory;
    QString FFitName; // the file of the fit last previewed
    QString FFolder;
};

// The gains of the preset at Path for the start; when it cannot be loaded,
// the reason goes to standard error and into a message box, and the result
// is nullopt.
std::optional<TPresetGains> LoadStartPreset(const QString& Path);
// The gains fitted to the file at Path for the start, with the gains and the
// figures on standard output; when it cannot be read, as LoadStartPreset.
std::optional<TPresetGains> LoadStartFit(const QString& Path, int MostBoostTenths = MaxGainTenths);

} // namespace tonvale
