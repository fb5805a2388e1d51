#pragma once

// A measured curve saved: as a graphic curve ("GraphicEQ: 20 0.02; ..."),
// which Import and fit reads back, and as CSV for a spreadsheet; and the
// measurement as the response window shows and saves it.

#include "ui/files/user_files.h"
#include "ui/measure/board_measurement.h"
#include "ui/response/measured_overlay.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tonvale {

// The curve on the fit's grid, one decimal more than the sliders take.
QByteArray GraphicCurveText(const TMeasurement& Measurement);
// "frequency_hz,measured_db,smoothed_db,predicted_db,error_db" on the fit's
// grid, the predicted from the gains that were sent.
QByteArray CsvText(const TMeasurement& Measurement);

// The smoothed curve, the verdict and its figures, and both saves' texts;
// the save dialogs start in Folder.
TMeasuredOverlay OverlayOf(const TMeasurement& Measurement, const QString& Folder);

// Through the program's atomic save; on failure, why not.
TSaveResult SaveCurveFile(const QString& Path, const QByteArray& Text);

} // namespace tonvale
