#pragma once

// "Measure the board...": the sweep saved for playing into the board, a
// recording of the board's output (and one made flat, as the reference)
// opened and measured against the gains the window sends, the measured curve
// drawn over the predicted one with the verdict under it, and the measured
// curve saved as a graphic curve or as CSV.

#include "dsp/equalizer_coeffs.h"
#include "ui/measure/board_measurement.h"
#include "ui/measure/measure_module.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tonvale {

class TMeasurePlot;
class TSoundCardRun;

class TMeasureWindow final : public QWidget, public TMeasureForm {
    Q_OBJECT

public:
    // A window of Main's; it measures against the gains Host says are sent,
    // and sends the board other gains through it while it measures by sound
    // card.
    TMeasureWindow(QWidget& Main, TMeasureHost Host);

    QWidget& Window() override { return *this; }
    void ShowBesideMain() override;
    void TuningChanged() override;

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
    // The sound card: where the sweep goes into the board and where its
    // output comes back, and the run through both.
    QComboBox* const cbOutput;
    QComboBox* const cbInput;
    QPushButton* const btPlayRecord;
    QPushButton* const btCancel;
    QProgressBar* const pbProgress;
    QProgressBar* const pbLevel;
    QLabel* const lbSoundCard;

    // Plays and records through the devices chosen, as Play and record does.
    void PlayAndRecord();
    bool Running() const { return FRun != nullptr; }

private:
    TBandGains SentGains() const;
    void SaveSignalClick();
    void ReferenceClick();
    void RecordingClick();
    void SaveCurveClick(bool Csv);
    void ShowPredicted();
    void ShowProblem(const QString& Text);
    void ShowMeasured(const TRecording& Recording, const TRecording* Reference);
    void ListDevices();
    void RunEnded();

    QWidget& FMain;
    bool FPlaced = false;
    QString FReference;
    QString FFolder;
    std::optional<TMeasurement> FMeasurement;
    TMeasureHost FHost;
    TSoundCardRun* FRun = nullptr;
};

} // namespace tonvale
