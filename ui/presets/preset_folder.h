#pragma once

// The folder the preset file dialogs (Save, Load, Import and fit) start in:
// the folder of a file named at the start, else the one the user chose last,
// in this run or the one before (kept in the settings), else the Documents
// folder or home.

#include <QString>

namespace tonvale {

// The folder for a run whose command line named StartFile (or none).
QString PresetDialogFolder(const QString& StartFile);
// As kept in the settings; empty without settings or when it has gone.
QString LastPresetFolder();
void RememberPresetFolder(const QString& Folder);

} // namespace tonvale
