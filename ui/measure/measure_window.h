#pragma once

// "Measure the board...": the sweep saved for playing into the board, a
// recording of the board's output (and one made flat, as the reference)
// opened, or both played and recorded through the sound card, and measured
// against the gains the window sends. The verdict, or why there is none,
// shows here; the measurement goes to the response window, which draws it
// over the predicted curve and saves it.

#include "ui/measure/board_measurement.h"
#include "ui/response/measured_overlay.h"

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
class TTuningModel;

class TMeasureWindow final : public QWidget {
    Q_OBJECT

public:
    using TSend = std::function<void(const std::array<int, 3>& Tenths)>;
    using TShowMeasured = std::function<void(const TMeasuredOverlay& Measured)>;
    // A window of Main's; it reads the gains from Tuning, which outlives
    // it, sends the board other gains through Send while it measures by
    // sound card, and hands every measurement to ShowMeasured.
    TMeasureWindow(QWidget& Main, const TTuningModel& Tuning, TSend Send,
                   TShowMeasured ShowMeasured);

    // Shows the window beside the main one the first time, and brings it to
    // the front after that.
    void ShowBesideMain();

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
    const TTuningModel& FTuning;
    QString FReference;
    QString FFolder;
    std::optional<TMeasurement> FMeasurement;
    TSend FSend;
    TShowMeasured FShowMeasured;
    TSoundCardRun* FRun = nullptr;
};

} // namespace tonvale
