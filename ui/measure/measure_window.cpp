#include "ui/measure/measure_window.h"

#include "dsp/equalizer_coeffs.h"
#include "dsp/response.h"
#include "dsp/sweep_signal.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/measure_plot.h"
#include "ui/measure/measured_curve_file.h"
#include "ui/tuning/tuning_model.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tonvale {

namespace {

QString Tr(const char* Text) {
    return QCoreApplication::translate("TMeasureWindow", Text);
}

const QString AudioFilter() {
    return Tr("Audio files (*.wav *.flac *.aiff *.aif);;All files (*)");
}

} // namespace

TMeasureWindow::TMeasureWindow(QWidget& Main, const TTuningModel& Tuning)
    : QWidget(&Main, Qt::Window), btSaveSignal(new QPushButton(Tr("Save signal..."), this)),
      btReference(new QPushButton(Tr("Open flat reference..."), this)),
      btRecording(new QPushButton(Tr("Open recording..."), this)),
      btSaveCurve(new QPushButton(Tr("Save curve..."), this)),
      btSaveCsv(new QPushButton(Tr("Save CSV..."), this)), lbReference(new QLabel(this)),
      lbVerdict(new QLabel(this)), lbFigures(new QLabel(this)), pnPlot(new TMeasurePlot(this)),
      FTuning(Tuning) {
    setObjectName(QStringLiteral("frmMeasure"));
    setWindowTitle(Tr("Measure the board - Tonvale"));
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
    lbFigures->setMinimumHeight(2 * lbFigures->fontMetrics().lineSpacing());
    QFont Strong = lbVerdict->font();
    Strong.setBold(true);
    lbVerdict->setFont(Strong);
    lbVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbReference->setText(Tr("No reference: the chain's own response is measured too."));
    lbVerdict->setText(Tr("Play the signal into the board, record its output, and open the "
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
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Steps);
    Layout->addWidget(lbReference);
    Layout->addWidget(pnPlot, 1);
    Layout->addWidget(lbVerdict);
    Layout->addWidget(lbFigures);
    Layout->addLayout(Saves);

    resize(sizeHint());
    connect(btSaveSignal, &QPushButton::clicked, this, &TMeasureWindow::SaveSignalClick);
    connect(btReference, &QPushButton::clicked, this, &TMeasureWindow::ReferenceClick);
    connect(btRecording, &QPushButton::clicked, this, &TMeasureWindow::RecordingClick);
    connect(btSaveCurve, &QPushButton::clicked, this, [this] { SaveCurveClick(false); });
    connect(btSaveCsv, &QPushButton::clicked, this, [this] { SaveCurveClick(true); });
    connect(&FTuning, &TTuningModel::GainChanged, this, [this] {
        if (!FMeasurement)
            ShowPredicted();
    });
    ShowPredicted();
}

QString TMeasureWindow::VerdictShown() const {
    return lbVerdict->text();
}

// The curve of the gains the window sends, until a recording is measured.
void TMeasureWindow::ShowPredicted() {
    std::vector<double> Hz = FineFrequencies();
    std::vector<double> Db = CalcResponse(EqualizerCoeffs(FTuning.Gains()), Hz).Cascade;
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
    lbReference->setText(Reference.isEmpty()
                             ? Tr("No reference: the chain's own response is measured too.")
                             : Tr("Relative to the flat reference %1").arg(Reference));
    auto Read = ReadRecording(Recording, 0);
    if (const auto* Refusal = std::get_if<QString>(&Read))
        return ShowProblem(*Refusal);
    std::optional<TRecording> Flat;
    if (!Reference.isEmpty()) {
        auto FlatRead = ReadRecording(Reference, 0);
        if (const auto* Refusal = std::get_if<QString>(&FlatRead))
            return ShowProblem(*Refusal);
        Flat = std::get<TRecording>(std::move(FlatRead));
    }
    TMeasureRequest Request;
    Request.SentTenths = FTuning.AllTenths();
    const auto Result = MeasureBoard(std::get<TRecording>(Read), Flat ? &*Flat : nullptr, Request);
    if (const auto* Refusal = std::get_if<QString>(&Result))
        return ShowProblem(*Refusal);
    FMeasurement = std::get<TMeasurement>(Result);
    const TMeasureVerdict& Verdict = FMeasurement->Verdict;
    // The predicted curve on the plot's own points, from the same records.
    std::vector<double> Db =
        CalcResponse(EqualizerCoeffs(FTuning.Gains()), FMeasurement->Curve.FineHz).Cascade;
    pnPlot->SetCurves(FMeasurement->Curve.FineHz, std::move(Db), FMeasurement->Curve.SmoothDb);
    lbVerdict->setText(VerdictText(Verdict));
    lbFigures->setText(Tr("Sent %1, %2, %3 dB; measured %4, %5, %6 dB. From 50 Hz to 16 kHz: "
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

void TMeasureWindow::SaveSignalClick() {
    const QString Path = QFileDialog::getSaveFileName(
        this, Tr("Save signal"), FFolder + QStringLiteral("/sweep.wav"), AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    if (const auto Failure =
            WriteSignalFile(Path, MeasureSignal(TSweepSpec{}, SignalSampleRate), SignalSampleRate))
        QMessageBox::warning(this, windowTitle(),
                             Tr("The signal was not saved to %1: %2").arg(Path, *Failure));
}

void TMeasureWindow::ReferenceClick() {
    const QString Path =
        QFileDialog::getOpenFileName(this, Tr("Open flat reference"), FFolder, AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    FReference = Path;
    lbReference->setText(Tr("Relative to the flat reference %1").arg(Path));
    lbVerdict->setText(Tr("Now send the gains to measure, play the signal again, record the "
                          "board's output and open the recording."));
}

void TMeasureWindow::RecordingClick() {
    const QString Path =
        QFileDialog::getOpenFileName(this, Tr("Open recording"), FFolder, AudioFilter());
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    MeasureFiles(Path, FReference);
}

void TMeasureWindow::SaveCurveClick(bool Csv) {
    if (!FMeasurement)
        return;
    const QString Path = QFileDialog::getSaveFileName(
        this, Csv ? Tr("Save CSV") : Tr("Save curve"),
        FFolder + (Csv ? QStringLiteral("/measured.csv") : QStringLiteral("/measured.txt")),
        Csv ? Tr("CSV files (*.csv)") : Tr("Graphic curves (*.txt)"));
    if (Path.isEmpty())
        return;
    FFolder = QFileInfo(Path).absolutePath();
    const QByteArray Text = Csv ? CsvText(*FMeasurement) : GraphicCurveText(*FMeasurement);
    if (const auto Failure = SaveCurveFile(Path, Text))
        QMessageBox::warning(this, windowTitle(),
                             Tr("The measured curve was not saved to %1: %2").arg(Path, *Failure));
}

} // namespace tonvale
