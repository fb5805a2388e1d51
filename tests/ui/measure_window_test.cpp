// "Measure the board...": the window opened from the main window's menu, a
// recording measured against the gains the window sends, the measured curve
// over the predicted one with the verdict under it, and a recording that
// cannot be measured saying why. The recordings are the program's own
// sweep, played by the virtual board's filter for the gains the test names.

#include "board/decoder/audio_filter.h"
#include "dsp/equalizer_coeffs.h"
#include "dsp/sweep_signal.h"
#include "main_window_fixture.h"
#include "support/result_check.h"
#include "ui/app/measure_module_entry.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/measure_plot.h"
#include "ui/measure/measure_window.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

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
    EXPECT_FALSE(Form->btSaveCurve->isEnabled());

    const QTemporaryDir Folder;
    const QString Flat = Played(Folder, "flat.wav", {0.0f, 0.0f, 0.0f});
    const QString Tuned = Played(Folder, "tuned.wav", {6.0f, 0.0f, -4.5f});
    SetSliderPositions({-60, -60, 45}); // +6.0, +6.0, -4.5 dB
    struct TCase {
        const char* What;
        QString Recording;
        QString Reference;
        const char* Says;
        bool Measured;
    };
    const TCase Cases[] = {
        {"the board played the gains but for 1 kHz", Tuned, Flat,
         "1 kHz measures 0.0 dB where +6.0 dB was sent: 6.0 dB short", true},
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
        EXPECT_EQ(Form->btSaveCurve->isEnabled(), Case.Measured);
        EXPECT_EQ(Form->pnPlot->MeasuredDb().empty(), !Case.Measured);
        // A picture of a band found wrong for the documentation, when asked for.
        const char* Shots = std::getenv("TONVALE_SCREENSHOTS");
        if (Shots != nullptr && Case.Measured) {
            EXPECT_TRUE(Form->grab().save(QString::fromLocal8Bit(Shots) + "/measure-window.png"));
        }
    }

    SetSliderPositions({-60, 0, 45});
    Form->MeasureFiles(Tuned, Flat);
    EXPECT_EQ(Form->VerdictShown(),
              "The board plays what it was sent: within 0.1 dB from 50 Hz to 16 kHz");
    EXPECT_TRUE(
        Form->lbFigures->text().startsWith("Sent +6.0, 0.0, -4.5 dB; measured +6.0, 0.0, -4.5 dB."))
        << Form->lbFigures->text().toStdString();
    EXPECT_TRUE(Form->lbReference->text().contains("flat.wav"));
}

} // namespace
} // namespace tonvale::testing
