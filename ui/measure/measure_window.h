#pragma once

// "Measure the board...": the sweep saved for playing into the board, a
// recording of the board's output (and one made flat, as the reference)
// opened, or both played and recorded through the sound card, and measured
// against the gains the window sends. The verdict, or why there is none,
// shows here; the measurement goes to the response window, which draws it
// over the predicted curve and saves it.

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

class TSoundCardRun;

class TMeasureWindow final : public QWidget, public TMeasureForm {
    Q_OBJECT

public:
    // A window of Main's; it measures against the gains Host says are sent,
    // sends the board other gains through it while it measures by sound
    // card, and hands every measurement to it to show.
    TMeasureWindow(QWidget& Main, TMeasureHost Host);

    QWidget& Window() override { return *this; }
    void ShowBesideMain() override;

    // Measures Recording (and Reference, when not empty) against the gains
    // the window sends now; what went wrong is shown in the verdict's place.
    void MeasureFiles(const QString& Recording, const QString& Reference);
    const std::optional<TMeasurement>& Measurement() const { return FMeasurement; }
    QString VerdictShown() const;

    QPushButton* const btSaveSignal;
    QPushButton* const btReference;
    QPushButton* const btRecording;
    QLabel* const lbReference;
    QLabel* const lbVerdict;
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
    void SaveSignalClick();
    void ReferenceClick();
    void RecordingClick();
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
