#include "ui/measure/measure_window.h"

#include "dsp/sweep_signal.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/measured_curve_file.h"
#include "ui/response/response_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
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

TMeasureWindow::TMeasureWindow(QWidget& Main, TMeasureHost Host)
    : QWidget(&Main, Qt::Window),
      btSaveSignal(new QPushButton(TMeasureWindowText::tr("Save signal..."), this)),
      btReference(new QPushButton(TMeasureWindowText::tr("Open flat reference..."), this)),
      btRecording(new QPushButton(TMeasureWindowText::tr("Open recording..."), this)),
      lbReference(new QLabel(this)), lbVerdict(new QLabel(this)), cbOutput(new QComboBox(this)),
      cbInput(new QComboBox(this)),
      btPlayRecord(new QPushButton(TMeasureWindowText::tr("Play and record"), this)),
      btCancel(new QPushButton(TMeasureWindowText::tr("Cancel"), this)),
      pbProgress(new QProgressBar(this)), pbLevel(new QProgressBar(this)),
      lbSoundCard(new QLabel(this)), FMain(Main), FFolder(QDir::homePath()),
      FHost(std::move(Host)) {
    setObjectName(QStringLiteral("frmMeasure"));
    setWindowTitle(TMeasureWindowText::tr("Measure the board - Tonvale"));
    btSaveSignal->setObjectName(QStringLiteral("btSaveSignal"));
    btReference->setObjectName(QStringLiteral("btReference"));
    btRecording->setObjectName(QStringLiteral("btRecording"));
    lbVerdict->setObjectName(QStringLiteral("lbVerdict"));
    lbReference->setObjectName(QStringLiteral("lbReference"));
    lbVerdict->setWordWrap(true);
    lbSoundCard->setWordWrap(true);
    lbReference->setWordWrap(true);
    QFont Strong = lbVerdict->font();
    Strong.setBold(true);
    lbVerdict->setFont(Strong);
    lbVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbReference->setText(
        TMeasureWindowText::tr("No reference: the chain's own response is measured too."));
    lbVerdict->setText(
        TMeasureWindowText::tr("Play the signal into the board, record its output, and open the "
                               "recording."));

    auto* Steps = new QHBoxLayout;
    for (QPushButton* Button : {btSaveSignal, btReference, btRecording})
        Steps->addWidget(Button);
    Steps->addStretch();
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
    Layout->addWidget(lbVerdict);
    Layout->addStretch();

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
}

void TMeasureWindow::ShowBesideMain() {
    ShowBeside(*this, FMain, FPlaced);
}

QString TMeasureWindow::VerdictShown() const {
    return lbVerdict->text();
}

void TMeasureWindow::ShowProblem(const QString& Text) {
    FMeasurement.reset();
    lbVerdict->setText(Text);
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
    lbVerdict->setText(VerdictText(FMeasurement->Verdict));
    FHost.ShowMeasured(OverlayOf(*FMeasurement, FFolder));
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
    const QString Path = QFileDialog::getSaveFileName(
        this, TMeasureWindowText::tr("Save signal"),
        QDir(FFolder).filePath(QStringLiteral("sweep.wav")), AudioFilter());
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

} // namespace tonvale
