#pragma once

// "Save preset..." and "Load preset..." for the main window's context menu,
// and the preset named on the command line. A loaded preset moves the band
// sliders as Flat does: the tuning takes the bands one after the other, and
// each change sends the three.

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
    // Adds both actions to Window. The file dialogs start in the folder of
    // StartFile, when given, and then in the folder last used.
    // A loaded preset is one step of History.
    TPresetActions(QWidget& Window, TTuningModel& Tuning, TTuningHistory& History,
                   const QString& StartFile);

    // Ask for a file, then save or load it.
    void SavePresetClick();
    void LoadPresetClick();
    // Say in a message box when it fails; true when done.
    bool SavePreset(const QString& Path);
    bool LoadPreset(const QString& Path);

    const QString& Folder() const { return FFolder; }

    QAction* const acSavePreset; // Ctrl+S
    QAction* const acLoadPreset; // Ctrl+L

private:
    QString AskForFile(bool Saving);

    QWidget& FWindow;
    TTuningModel& FTuning;
    TTuningHistory& FHistory;
    QString FFolder;
};

// The gains of the preset at Path for the start; when it cannot be loaded,
// the reason goes to standard error and into a message box, and the result
// is nullopt.
std::optional<TPresetGains> LoadStartPreset(const QString& Path);
// The gains fitted to the file at Path for the start, with the gains and the
// figures on standard output; when it cannot be read, as LoadStartPreset.
std::optional<TPresetGains> LoadStartFit(const QString& Path);

} // namespace tonvale
