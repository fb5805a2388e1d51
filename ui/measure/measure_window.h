#pragma once

// "Measure the board...": the sweep saved for playing into the board, a
// recording of the board's output (and one made flat, as the reference)
// opened and measured against the gains the window sends, the measured curve
// drawn over the predicted one with the verdict under it, and the measured
// curve saved as a graphic curve or as CSV.

#include "ui/measure/board_measurement.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tonvale {

class TMeasurePlot;
class TTuningModel;

class TMeasureWindow final : public QWidget {
    Q_OBJECT

public:
    // A window of Main's; it follows Tuning, which outlives it.
    TMeasureWindow(QWidget& Main, const TTuningModel& Tuning);

    // Measures Recording (and Reference, when not empty) against the gains
    // the window sends now; what went wrong is shown in the verdict's place.
    void MeasureFiles(const QString& Recording, const QString& Reference);
    const std::optional<TMeasurement>& Measurement() const { return FMeasurement; }
    QString VerdictShown() const;

    QPushButton* const btSaveSignal;
    QPushButton* const btReference;
    QPushButton* const btRecording;
    QPushButton* const btSaveCurve;
    QPushButton* const btSaveCsv;
    QLabel* const lbReference;
    QLabel* const lbVerdict;
    QLabel* const lbFigures;
    TMeasurePlot* const pnPlot;

private:
    void SaveSignalClick();
    void ReferenceClick();
    void RecordingClick();
    void SaveCurveClick(bool Csv);
    void ShowPredicted();
    void ShowProblem(const QString& Text);

    const TTuningModel& FTuning;
    QString FReference;
    QString FFolder;
    std::optional<TMeasurement> FMeasurement;
};

} // namespace tonvale
