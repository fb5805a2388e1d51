#pragma once

// A measured curve saved: as a graphic curve ("GraphicEQ: 20 0.02; ..."),
// which Import and fit reads back, and as CSV for a spreadsheet.

#include "ui/files/user_files.h"
#include "ui/measure/board_measurement.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tonvale {

// The curve on the fit's grid, one decimal more than the sliders take.
QByteArray GraphicCurveText(const TMeasurement& Measurement);
// "frequency_hz,measured_db,smoothed_db,predicted_db,error_db" on the fit's
// grid, the predicted from the gains that were sent.
QByteArray CsvText(const TMeasurement& Measurement);

// Through the program's atomic save; on failure, why not.
TSaveResult SaveCurveFile(const QString& Path, const QByteArray& Text);

} // namespace tonvale
