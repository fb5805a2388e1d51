#include "ui/measure/measure_window.h"

#include "dsp/equalizer_coeffs.h"
#include "dsp/response.h"
#include "dsp/sweep_signal.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/measure_plot.h"
#include "ui/measure/measured_curve_file.h"
#include "ui/response/response_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <initializer_list>

#ifdef TONVALE_SOUND_CARD
#include "ui/measure/sound_card.h"

#include <QMediaDevices>
#endif

namespace tonvale {

namespace {

// Its texts, found by lupdate.
struct TMeasureWindowText {
    Q_DECLARE_TR_FUNCTIONS(TMeasureWindow)
};

const QString AudioFilter() {
    return TMeasureWindowText::tr("Audio files (*.wav *.flac *.aiff *.aif);;All files (*)");
}

} // namespace

TBandGains TMeasureWindow::SentGains() const {
    const std::array<int, 3> Tenths = FHost.SentTenths();
    return {GainOfTenths(Tenths[0]), GainOfTenths(Tenths[1]), GainOfTenths(Tenths[2])};
}

TMeasureWindow::TMeasureWindow(QWidget& Main, TMeasureHost Host)
    : QWidget(&Main, Qt::Window),
      btSaveSignal(new QPushButton(TMeasureWindowText::tr("Save signal..."), this)),
      btReference(new QPushButton(TMeasureWindowText::tr("Open flat reference..."), this)),
      btRecording(new QPushButton(TMeasureWindowText::tr("Open recording..."), this)),
      btSaveCurve(new QPushButton(TMeasureWindowText::tr("Save curve..."), this)),
      btSaveCsv(new QPushButton(TMeasureWindowText::tr("Save CSV..."), this)),
      lbReference(new QLabel(this)), lbVerdict(new QLabel(this)), lbFigures(new QLabel(this)),
      pnPlot(new TMeasurePlot(this)), cbOutput(new QComboBox(this)), cbInput(new QComboBox(this)),
      btPlayRecord(new QPushButton(TMeasureWindowText::tr("Play and record"), this)),
      btCancel(new QPushButton(TMeasureWindowText::tr("Cancel"), this)),
      pbProgress(new QProgressBar(this)), pbLevel(new QProgressBar(this)),
      lbSoundCard(new QLabel(this)), FMain(Main), FHost(std::move(Host)) {
    setObjectName(QStringLiteral("frmMeasure"));
    setWindowTitle(TMeasureWindowText::tr("Measure the board - Tonvale"));
    btSaveSignal->setObjectName(QStringLiteral("btSaveSignal"));
    btReference->setObjectName(QStringLiteral("btReference"));
    btRecording->setObjectName(QStringLiteral("btRecording"));
    btSaveCurve->setObjectName(QStringLiteral("btSaveCurve"));
    btSaveCsv->setObjectName(QStringLiteral("btSaveCsv"));
    lbVerdict->setObjectName(QStringLiteral("lbVerdict"));
    lbReference->setObjectName(QStringLiteral("lbReference"));
    lbFigures->setObjectName(QStringLiteral("lbFigures"));
    lbVerdict->setWordWrap(true);
    lbFigures->setWordWrap(true);
    lbSoundCard->setWordWrap(true);
    lbReference->setWordWrap(true);
    lbFigures->setMinimumHeight(2 * lbFigures->fontMetrics().lineSpacing());
    QFont Strong = lbVerdict->font();
    Strong.setBold(true);
    lbVerdict->setFont(Strong);
    lbVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbReference->setText(
        TMeasureWindowText::tr("No reference: the chain's own response is measured too."));
    lbVerdict->setText(
        TMeasureWindowText::tr("Play the signal into the board, record its output, and open the "
                               "recording."));
    btSaveCurve->setEnabled(false);
    btSaveCsv->setEnabled(false);

    auto* Steps = new QHBoxLayout;
    for (QPushButton* Button : {btSaveSignal, btReference, btRecording})
        Steps->addWidget(Button);
    Steps->addStretch();
    auto* Saves = new QHBoxLayout;
    Saves->addStretch();
    Saves->addWidget(btSaveCurve);
    Saves->addWidget(btSaveCsv);
    cbOutput->setObjectName(QStringLiteral("cbOutput"));
    cbInput->setObjectName(QStringLiteral("cbInput"));
    btPlayRecord->setObjectName(QStringLiteral("btPlayRecord"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbLevel->setObjectName(QStringLiteral("pbLevel"));
    lbSoundCard->setObjectName(QStringLiteral("lbSoundCard"));
    cbOutput->setAccessibleName(TMeasureWindowText::tr("Output into the board"));
    cbInput->setAccessibleName(TMeasureWindowText::tr("Input from the board"));
    pbLevel->setAccessibleName(TMeasureWindowText::tr("Input level"));
    pbLevel->setRange(-60, 0);
    pbLevel->setValue(-60);
    pbLevel->setFormat(TMeasureWindowText::tr("%v dBFS"));
    pbProgress->setRange(0, 1000);
    pbProgress->setTextVisible(false);
    btCancel->setEnabled(false);
    auto* Card = new QHBoxLayout;
    Card->addWidget(new QLabel(TMeasureWindowText::tr("Output:"), this));
    Card->addWidget(cbOutput, 1);
    Card->addWidget(new QLabel(TMeasureWindowText::tr("Input:"), this));
    Card->addWidget(cbInput, 1);
    Card->addWidget(pbLevel);
    auto* Run = new QHBoxLayout;
    Run->addWidget(btPlayRecord);
    Run->addWidget(pbProgress, 1);
    Run->addWidget(btCancel);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Card);
    Layout->addLayout(Run);
    Layout->addWidget(lbSoundCard);
    Layout->addLayout(Steps);
    Layout->addWidget(lbReference);
    Layout->addWidget(pnPlot, 1);
    Layout->addWidget(lbVerdict);
    Layout->addWidget(lbFigures);
    Layout->addLayout(Saves);

    ListDevices();
    resize(sizeHint());
    connect(btPlayRecord, &QPushButton::clicked, this, &TMeasureWindow::PlayAndRecord);
#ifdef TONVALE_SOUND_CARD
    connect(btCancel, &QPushButton::clicked, this, [this] {
        if (FRun != nullptr)
            FRun->Cancel();
    });
#endif
    connect(btSaveSignal, &QPushButton::clicked, this, &TMeasureWindow::SaveSignalClick);
    connect(btReference, &QPushButton::clicked, this, &TMeasureWindow::ReferenceClick);
    connect(btRecording, &QPushButton::clicked, this, &TMeasureWindow::RecordingClick);
    connect(btSaveCurve, &QPushButton::clicked, this, [this] { SaveCurveClick(false); });
    connect(btSaveCsv, &QPushButton::clicked, this, [this] { SaveCurveClick(true); });
    ShowPredicted();
}

void TMeasureWindow::TuningChanged() {
    if (!FMeasurement)
        ShowPredicted();
}

void TMeasureWindow::ShowBesideMain() {
    // The start's gains may have come before the window followed them.
    if (!FMeasurement)
        ShowPredicted();
    ShowBeside(*this, FMain, FPlaced);
}

QString TMeasureWindow::VerdictShown() const {
    return lbVerdict->text();
}

// The curve of the gains the window sends, until a recording is measured.
void TMeasureWindow::ShowPredicted() {
    std::vector<double> Hz = FineFrequencies();
    std::vector<double> Db = CalcResponse(EqualizerCoeffs(SentGains()), Hz).Cascade;
    pnPlot->SetCurves(std::move(Hz), std::move(Db), {});
}

void TMeasureWindow::ShowProblem(const QString& Text) {
    FMeasurement.reset();
    btSaveCurve->setEnabled(false);
    btSaveCsv->setEnabled(false);
    lbVerdict->setText(Text);
    lbFigures->clear();
    ShowPredicted();
}

void TMeasureWindow::MeasureFiles(const QString& Recording, const QString& Reference) {
    FReference = Reference;
    lbReference->setText(
        Reference.isEmpty()
            ? TMeasureWindowText::tr("No reference: the chain's own response is measured too.")
            : TMeasureWindowText::tr("Relative to the flat reference %1").arg(Reference));
    auto Read = ReadRecording(Recording, 0);
    if (!Read)
        return ShowProblem(Read.Error());
    std::optional<TRecording> Flat;
    if (!Reference.isEmpty()) {
        auto FlatRead = ReadRecording(Reference, 0);
        if (!FlatRead)
            return ShowProblem(FlatRead.Error());
        Flat = std::move(FlatRead).Value();
    }
    ShowMeasured(Read.Value(), Flat ? &*Flat : nullptr);
}

void TMeasureWindow::ShowMeasured(const TRecording& Recording, const TRecording* Reference) {
    TMeasureRequest Request;
    Request.SentTenths = FHost.SentTenths();
    const auto Result = MeasureBoard(Recording, Reference, Request);
    if (!Result)
        return ShowProblem(Result.Error());
    FMeasurement = Result.Value();
    const TMeasureVerdict& Verdict = FMeasurement->Verdict;
    // The predicted curve on the plot's own points, from the same records.
    std::vector<double> Db =
        CalcResponse(EqualizerCoeffs(SentGains()), FMeasurement->Curve.FineHz).Cascade;
    pnPlot->SetCurves(FMeasurement->Curve.FineHz, std::move(Db), FMeasurement->Curve.SmoothDb);
    lbVerdict->setText(VerdictText(Verdict));
    lbFigures->setText(
        TMeasureWindowText::tr("Sent %1, %2, %3 dB; measured %4, %5, %6 dB. From 50 Hz to 16 kHz: "
                               "RMS %7 dB, largest %8 dB.")
            .arg(SignedDb(Verdict.Bands[0].SentTenths / 10.0),
                 SignedDb(Verdict.Bands[1].SentTenths / 10.0),
                 SignedDb(Verdict.Bands[2].SentTenths / 10.0),
                 SignedDb(Verdict.Bands[0].MeasuredTenths / 10.0),
                 SignedDb(Verdict.Bands[1].MeasuredTenths / 10.0),
                 SignedDb(Verdict.Bands[2].MeasuredTenths / 10.0),
                 QString::number(Verdict.RmsDb, 'f', 2),
                 QString::number(Verdict.LargestDb, 'f', 2)));
    btSaveCurve->setEnabled(true);
    btSaveCsv->setEnabled(true);
}

void TMeasureWindow::ListDevices() {
#ifdef TONVALE_SOUND_CARD
    for (const QAudioDevice& Device : QMediaDevices::audioOutputs())
        cbOutput->addItem(Device.description(), QVariant::fromValue(Device));
    for (const QAudioDevice& Device : QMediaDevices::audioInputs())
        cbInput->addItem(Device.description(), QVariant::fromValue(Device));
    const QAudioDevice Out = QMediaDevices::defaultAudioOutput();
    const QAudioDevice In = QMediaDevices::defaultAudioInput();
    cbOutput->setCurrentIndex(std::max(0, cbOutput->findText(Out.description())));
    cbInput->setCurrentIndex(std::max(0, cbInput->findText(In.description())));
    const bool Available = cbOutput->count() > 0 && cbInput->count() > 0;
    const QString Missing =
        TMeasureWindowText::tr("No audio device to play and record with: save the signal, play "
                               "and record it with any recorder, then open the recordings below.");
#else
    const bool Available = false;
    const QString Missing = TMeasureWindowText::tr(
        "There is no sound card support in this build: save the signal, play and record it "
        "with any recorder, then open the recordings below.");
#endif
    btPlayRecord->setEnabled(Available);
    for (QWidget* Part : std::initializer_list<QWidget*>{cbOutput, cbInput, pbLevel})
        Part->setEnabled(Available);
    lbSoundCard->setText(
        Available ? TMeasureWindowText::tr(
                        "Connect the output to the board's input and the board's output to the "
                        "input; Play and record sends the board flat, checks the input's level "
                        "with a tone, records, sends the gains and records again.")
                  : Missing);
}

void TMeasureWindow::PlayAndRecord() {
#ifdef TONVALE_SOUND_CARD
    if (FRun != nullptr || cbOutput->count() == 0 || cbInput->count() == 0)
        return;
    const std::array<int, 3> Tenths = FHost.SentTenths();
    FRun =
        new TSoundCardRun(cbOutput->currentData().value<QAudioDevice>(),
                          cbInput->currentData().value<QAudioDevice>(), FHost.Send, Tenths, this);
    connect(FRun, &TSoundCardRun::Progress, this,
            [this](double Fraction) { pbProgress->setValue(int(Fraction * 1000)); });
    connect(FRun, &TSoundCardRun::Level, this,
            [this](double Db) { pbLevel->setValue(int(std::max(-60.0, std::min(0.0, Db)))); });
    connect(FRun, &TSoundCardRun::Finished, this,
            [this](const TRecording& Flat, const TRecording& Tuned) {
                RunEnded();
                lbReference->setText(
                    TMeasureWindowText::tr("Relative to the flat reference just recorded"));
                ShowMeasured(Tuned, &Flat);
            });
    connect(FRun, &TSoundCardRun::Failed, this, [this](const QString& Reason) {
        RunEnded();
        ShowProblem(Reason);
    });
    btPlayRecord->setEnabled(false);
    btCancel->setEnabled(true);
    lbVerdict->setText(TMeasureWindowText::tr("Playing and recording..."));
    FRun->Start();
#endif
}

#ifdef TONVALE_SOUND_CARD
void TMeasureWindow::RunEnded() {
    FRun->deleteLater();
    FRun = nullptr;
    btPlayRecord->setEnabled(true);
    btCancel->setEnabled(false);
    pbProgress->setValue(0);
}
#endif

void TMeasureWindow::SaveSignalClick() {
    const QString Path =
        QFileDialog::getSaveFileName(this, TMeasureWindowText::tr("Save signal"),
                                     FFolder + QStringLiteral("/sweep.wav"), AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    if (const TSaveResult Written =
            WriteSignalFile(Path, MeasureSignal(TSweepShape{}, SignalSampleRate), SignalSampleRate);
        !Written)
        QMessageBox::warning(this, windowTitle(),
                             TMeasureWindowText::tr("The signal was not saved to %1: %2")
                                 .arg(Path, Written.Error()));
}

void TMeasureWindow::ReferenceClick() {
    const QString Path = QFileDialog::getOpenFileName(
        this, TMeasureWindowText::tr("Open flat reference"), FFolder, AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    FReference = Path;
    lbReference->setText(TMeasureWindowText::tr("Relative to the flat reference %1").arg(Path));
    lbVerdict->setText(
        TMeasureWindowText::tr("Now send the gains to measure, play the signal again, record the "
                               "board's output and open the recording."));
}

void TMeasureWindow::RecordingClick() {
    const QString Path = QFileDialog::getOpenFileName(
        this, TMeasureWindowText::tr("Open recording"), FFolder, AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    MeasureFiles(Path, FReference);
}

void TMeasureWindow::SaveCurveClick(bool Csv) {
    if (!FMeasurement)
        return;
    const QString Path = QFileDialog::getSaveFileName(
        this, Csv ? TMeasureWindowText::tr("Save CSV") : TMeasureWindowText::tr("Save curve"),
        FFolder + (Csv ? QStringLiteral("/measured.csv") : QStringLiteral("/measured.txt")),
        Csv ? TMeasureWindowText::tr("CSV files (*.csv)")
            : TMeasureWindowText::tr("Graphic curves (*.txt)"));
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    const QByteArray Text = Csv ? CsvText(*FMeasurement) : GraphicCurveText(*FMeasurement);
    if (const TSaveResult Saved = SaveCurveFile(Path, Text); !Saved)
        QMessageBox::warning(this, windowTitle(),
                             TMeasureWindowText::tr("The measured curve was not saved to %1: %2")
                                 .arg(Path, Saved.Error()));
}

} // namespace tonvale
