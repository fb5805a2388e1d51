// "Measure the board...": the window opened from the main window's menu, a
// recording measured against the gains the window sends and handed to the
// response window, whose saves the fit reads back, and a recording that
// cannot be measured saying why. The recordings are the program's own
// sweep, played by the virtual board's filter for the gains the test names.

#include "board/decoder/audio_filter.h"
#include "dsp/equalizer_coeffs.h"
#include "dsp/other_tool_curves.h"
#include "dsp/sweep_signal.h"
#include "main_window_fixture.h"
#include "support/result_check.h"
#include "ui/app/measure_module_entry.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/measure_window.h"
#include "ui/presets/fit_import.h"
#include "ui/presets/fit_source.h"
#include "ui/response/measured_panel.h"
#include "ui/response/response_window.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace tonvale::testing {
namespace {

using MeasureWindowTest = ShownMainWindowTest;

// The sweep as a board would play it with Gains: 0.2 s late, 6 dB down.
QString Played(const QTemporaryDir& Folder, const char* Name, const TBandGains& Gains) {
    board::TBoardState State;
    const TBandCoeffsSet Sent = EqualizerCoeffs(Gains);
    for (std::size_t B = 0; B < 3; ++B)
        State.Bands[std::uint8_t(8 * B)] = {Sent[B].B0, Sent[B].B1, Sent[B].B2, Sent[B].A1,
                                            Sent[B].A2};
    std::vector<float> Samples(std::size_t(0.2 * SignalSampleRate), 0.0f);
    const std::vector<float> Signal = MeasureSignal(TSweepShape{}, SignalSampleRate);
    Samples.insert(Samples.end(), Signal.begin(), Signal.end());
    for (float& Sample : Samples)
        Sample *= 0.5f;
    board::TAudioFilter(State).Process(Samples);
    const QString Path = Folder.filePath(QString::fromLatin1(Name));
    EXPECT_TRUE(Worked(WriteSignalFile(Path, Samples, SignalSampleRate)));
    return Path;
}

TEST_F(MeasureWindowTest, MeasuresARecordingAgainstTheGainsTheWindowSends) {
    UseLinkedMeasureModule(LinkedMeasureModule());
    QAction* Measure = Window->acMeasure;
    ASSERT_TRUE(Window->actions().contains(Measure));
    EXPECT_EQ(Measure->text(), "Measure the board...");
    EXPECT_EQ(Window->MeasureForm(), nullptr) << "built before it was asked for";
    PressKey(Qt::Key_M, Qt::ControlModifier);
    auto* Form = dynamic_cast<TMeasureWindow*>(Window->MeasureForm());
    ASSERT_NE(Form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));

    const QTemporaryDir Folder;
    const QString Flat = Played(Folder, "flat.wav", {0.0f, 0.0f, 0.0f});
    const QString Tuned = Played(Folder, "tuned.wav", {6.0f, 0.0f, -4.5f});
    SetSliderPositions({-60, -60, 45}); // +6.0, +6.0, -4.5 dB
    const char* const Short = "1 kHz measures 0.0 dB where +6.0 dB was sent: 6.0 dB short";
    struct TCase {
        const char* What;
        QString Recording;
        QString Reference;
        const char* Says;
        bool Measured;
    };
    const TCase Cases[] = {
        {"the board played the gains but for 1 kHz", Tuned, Flat, Short, true},
        {"a recording that is missing", Folder.filePath("none.wav"), Flat, "cannot be read", false},
        {"a reference that is no audio", Tuned, QStringLiteral(TONVALE_SOURCE_DIR "/README.md"),
         "is not an audio file", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        Form->MeasureFiles(Case.Recording, Case.Reference);
        EXPECT_TRUE(Form->VerdictShown().contains(QString::fromLatin1(Case.Says)))
            << Form->VerdictShown().toStdString();
        EXPECT_EQ(Form->Measurement().has_value(), Case.Measured);
        // The response window keeps the last measurement through a refusal.
        const TResponseWindow& Response = Window->ResponseWindow();
        ASSERT_NE(Response.Measured(), nullptr);
        EXPECT_TRUE(Response.isVisible());
        EXPECT_EQ(Response.MeasuredPanel()->lbVerdict->text(), QString::fromLatin1(Short));
    }
    // The curve drawn is the measurement's, smoothed.
    const TResponseWindow& Response = Window->ResponseWindow();
    EXPECT_EQ(Response.Measured()->SentTenths, (TBandTenths{60, 60, -45}));

    SetSliderPositions({-60, 0, 45});
    EXPECT_TRUE(Response.MeasuredStale()) << "measured with 1 kHz at +6.0 dB";
    Form->MeasureFiles(Tuned, Flat);
    EXPECT_EQ(Form->VerdictShown(),
              "The board plays what it was sent: within 0.1 dB from 50 Hz to 16 kHz");
    EXPECT_FALSE(Response.MeasuredStale());
    const TMeasuredPanel& Panel = *Response.MeasuredPanel();
    EXPECT_EQ(Panel.lbVerdict->text(), Form->VerdictShown());
    EXPECT_TRUE(
        Panel.lbFigures->text().startsWith("Sent +6.0, 0.0, -4.5 dB; measured +6.0, 0.0, -4.5 dB."))
        << Panel.lbFigures->text().toStdString();
    EXPECT_TRUE(Form->lbReference->text().contains("flat.wav"));
    const std::vector<double>& Smooth = Form->Measurement()->Curve.SmoothDb;
    EXPECT_EQ(Response.Measured()->Db, Smooth);
}

// The response window's saves, read back: the graphic curve by the fit's
// own reader, on the fit's grid as measured, and fitted to the gains the
// board played; the CSV a row for each point of that grid.
TEST_F(MeasureWindowTest, TheResponseWindowsSavesReadBackAsMeasured) {
    const QTemporaryDir Folder;
    const QString Flat = Played(Folder, "flat.wav", {0.0f, 0.0f, 0.0f});
    const QString Tuned = Played(Folder, "tuned.wav", {-3.0f, 9.5f, 2.0f});
    SetSliderPositions({30, -95, -20});
    Window->acMeasure->trigger();
    auto* Form = dynamic_cast<TMeasureWindow*>(Window->MeasureForm());
    ASSERT_NE(Form, nullptr);
    Form->MeasureFiles(Tuned, Flat);
    const TMeasuredPanel& Panel = *Window->ResponseWindow().MeasuredPanel();
    const std::vector<double>& GridDb = Form->Measurement()->Curve.GridDb;
    const std::vector<double> Hz = FitFrequencies();
    ASSERT_EQ(GridDb.size(), Hz.size());

    const QString Curve = Folder.filePath("measured.txt");
    ASSERT_TRUE(Worked(Panel.Save(Curve, EMeasuredSave::GraphicCurve)));
    const TFitSourceRead Read = ReadFitSourceFile(Curve);
    ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
    const std::vector<double> ReadDb = FitSourceDb(Read.Value());
    ASSERT_EQ(ReadDb.size(), Hz.size());
    for (std::size_t K = 0; K < Hz.size(); ++K)
        ASSERT_NEAR(ReadDb[K], GridDb[K], 0.006) << Hz[K] << " Hz";
    const auto Fitted = ImportAndFitFile(Curve);
    ASSERT_TRUE(Fitted.Ok());
    EXPECT_EQ(Fitted.Value().Result.Tenths, (TBandTenths{-30, 95, 20}));

    const QString Csv = Folder.filePath("measured.csv");
    ASSERT_TRUE(Worked(Panel.Save(Csv, EMeasuredSave::Csv)));
    QFile File(Csv);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = File.readAll().trimmed().split('\n');
    ASSERT_EQ(Lines.size(), qsizetype(Hz.size() + 1));
    EXPECT_EQ(Lines[0], "frequency_hz,measured_db,smoothed_db,predicted_db,error_db");
    for (std::size_t K = 0; K < Hz.size(); ++K) {
        const QList<QByteArray> Row = Lines[qsizetype(K + 1)].split(',');
        ASSERT_EQ(Row.size(), 5);
        EXPECT_NEAR(Row[0].toDouble(), Hz[K], 0.005);
        EXPECT_NEAR(Row[1].toDouble(), GridDb[K], 0.0005);
        EXPECT_NEAR(Row[1].toDouble() - Row[3].toDouble(), Row[4].toDouble(), 0.0015);
    }
}

} // namespace
} // namespace tonvale::testing
