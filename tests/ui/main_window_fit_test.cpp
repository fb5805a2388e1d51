// Import and fit in the window: the fit is previewed in the response window
// before anything is sent; Apply sets the fitted gains as a loaded preset
// does, Cancel sends nothing; a preset the strict loader refuses is offered
// to the fit in its box.

#include "dsp/reference/fit_cases.h"
#include "main_window_fixture.h"
#include "ui/presets/preset_actions.h"
#include "ui/presets/preset_file.h"
#include "ui/response/fit_panel.h"
#include "ui/response/headroom_strip.h"
#include "ui/response/response_window.h"
#include "ui/tuning/tuning_history.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>

namespace tonvale {
namespace {

using testing::MessageBoxAnswer;
using testing::Positions;
using testing::ThreeBands;
using testing::operator+;

QString FitFile(const char* Name) {
    return QStringLiteral(TONVALE_FIT_FILES "/") + QString::fromLatin1(Name);
}

std::array<int, 3> ReferenceTenths(const std::string& File) {
    const auto& Cases = test::FitCases();
    const auto Case = std::find_if(Cases.begin(), Cases.end(),
                                   [&](const test::TFitCase& C) { return C.File == File; });
    EXPECT_NE(Case, Cases.end()) << File;
    return Case == Cases.end() ? std::array<int, 3>{} : Case->Tenths;
}

class MainWindowFit : public testing::ShownMainWindowTest {
protected:
    TResponseWindow& Response() { return Window->ResponseWindow(); }
    // A file of the test's own in a folder of its own.
    QString Written(const char* Name, const QByteArray& Bytes) {
        const QString Path = Folder.filePath(QString::fromLatin1(Name));
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
        return Path;
    }

    QTemporaryDir Folder;
};

TEST_F(MainWindowFit, TheFitIsPreviewedAndApplySetsItsGainsBandByBand) {
    SetSliderPositions({10, 0, 0});
    TakeWrites();
    ASSERT_TRUE(Window->Presets->ImportFit(FitFile("headphone_correction.txt")));
    ASSERT_TRUE(Response().Previewing());
    EXPECT_TRUE(Response().isVisible());
    EXPECT_TRUE(TakeWrites().empty()) << "sent before Apply";
    const std::array<int, 3> Tenths = ReferenceTenths("headphone_correction.txt");
    EXPECT_EQ(Response().PreviewTenths(), Tenths);
    const QString Summary = Response().FitPanel().lbSummary->text();
    EXPECT_TRUE(Summary.contains("300 Hz -2.2 dB, 1 kHz +2.2 dB, 3 kHz -1.9 dB"))
        << Summary.toStdString();
    EXPECT_TRUE(Summary.contains("Left out: the preamp of -6.1 dB (the board has none)"));
    // The panel takes its own room under the plot.
    EXPECT_LE(Response().PlotArea().bottom(), Response().FitPanel().geometry().top());
    // The peak shown is the fit's (the window's own rounds to 0.0 dB): its
    // +2.2 dB at 1 kHz, less what the cuts beside it take away.
    QCoreApplication::processEvents();
    EXPECT_NEAR(Response().Peak().Db, 1.9, 0.05);
    EXPECT_EQ(Response().pnHeadroom->lbPeak->text(), PeakText(Response().Peak()));

    // From the keyboard: Apply has the window's focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Response()));
    ASSERT_EQ(Response().focusWidget(), Response().FitPanel().btApply);
    QTest::keyClick(Response().focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(Response().Previewing());
    EXPECT_FALSE(Response().FitPanel().isVisible());
    const auto Gain = [&](std::size_t Band) { return GainOfTenths(Tenths[Band]); };
    EXPECT_EQ(TakeWrites(), ThreeBands(Gain(0), 0, 0) + ThreeBands(Gain(0), Gain(1), 0) +
                                ThreeBands(Gain(0), Gain(1), Gain(2)));
    EXPECT_EQ(SliderPositions(), (Positions{-Tenths[0], -Tenths[1], -Tenths[2]}));

    // One undo step takes the whole fit back.
    EXPECT_EQ(Window->History->Stack().undoText(), "Import and fit headphone_correction.txt");
    Window->History->Undo();
    EXPECT_EQ(SliderPositions(), (Positions{10, 0, 0}));
}

TEST_F(MainWindowFit, CancelEscapeAndTheCloseBoxSendNothing) {
    SetSliderPositions({-30, 20, 0});
    TakeWrites();
    const auto Cancels = std::array<std::function<void()>, 3>{
        [&] { Response().FitPanel().btCancel->click(); },
        [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Response()));
            QTest::keyClick(&Response(), Qt::Key_Escape);
            EXPECT_TRUE(Response().isVisible()) << "Escape ends the preview first";
        },
        [&] { Response().close(); }};
    for (const auto& Cancel : Cancels) {
        ASSERT_TRUE(Window->Presets->ImportFit(FitFile("room_export.txt")));
        ASSERT_TRUE(Response().Previewing());
        Cancel();
        EXPECT_FALSE(Response().Previewing());
    }
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(SliderPositions(), (Positions{-30, 20, 0}));
}

TEST_F(MainWindowFit, ARefusedPresetIsOfferedToTheFitInItsBox) {
    {
        const MessageBoxAnswer Box(QMessageBox::Yes);
        EXPECT_FALSE(Window->Presets->LoadPreset(FitFile("room_export.txt")));
        ASSERT_TRUE(Box.Shown());
        EXPECT_TRUE(Box.Text().contains("room_export.txt was not loaded: on line 10, there is no "
                                        "band at 47.5 Hz"))
            << Box.Text().toStdString();
        EXPECT_TRUE(Box.Text().endsWith("\n\nFit it to the three bands?"));
    }
    ASSERT_TRUE(Response().Previewing());
    EXPECT_EQ(Response().PreviewTenths(), ReferenceTenths("room_export.txt"));
    Response().FitPanel().btCancel->click();
    {
        // No: nothing changes.
        const MessageBoxAnswer Box(QMessageBox::No);
        EXPECT_FALSE(Window->Presets->LoadPreset(FitFile("channels.txt")));
        ASSERT_TRUE(Box.Shown());
    }
    EXPECT_FALSE(Response().Previewing());
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(MainWindowFit, AFileNeitherCanReadIsRefusedWithItsReason) {
    const QString Path = Written("low-pass.txt", "Filter 1: ON LP Fc 120 Hz\n");
    for (const bool Importing : {false, true}) {
        const MessageBoxAnswer Box(QMessageBox::Ok);
        EXPECT_FALSE(Importing ? Window->Presets->ImportFit(Path)
                               : Window->Presets->LoadPreset(Path));
        ASSERT_TRUE(Box.Shown());
        EXPECT_FALSE(Box.Text().contains("Fit it")) << Box.Text().toStdString();
        if (Importing) {
            EXPECT_TRUE(Box.Text().endsWith(
                "low-pass.txt was not fitted to the three bands: on line 1 (\"Filter 1: ON LP "
                "Fc 120 Hz\"), a low-pass filter (LP) cannot be made of the three peaking bands"))
                << Box.Text().toStdString();
        }
    }
    EXPECT_FALSE(Response().Previewing());
    EXPECT_TRUE(TakeWrites().empty());
}

// A graphic curve's level is left out: the preview says so, and its dashed
// curve is the file's moved by that level, where the bands are compared.
TEST_F(MainWindowFit, AGraphicCurveIsPreviewedWithoutItsLevel) {
    ASSERT_TRUE(Window->Presets->ImportFit(FitFile("headphone_graphic.txt")));
    EXPECT_EQ(Response().PreviewTenths(), ReferenceTenths("headphone_graphic.txt"));
    const QString Summary = Response().FitPanel().lbSummary->text();
    EXPECT_TRUE(Summary.contains("level left out: -3.8 dB (the board has no preamp)"))
        << Summary.toStdString();
    const auto& Cases = test::FitCases();
    const auto Case = std::find_if(Cases.begin(), Cases.end(), [](const test::TFitCase& C) {
        return C.File == "headphone_graphic.txt";
    });
    ASSERT_NE(Case, Cases.end());
    for (std::size_t N = 0; N < Case->SourceDb.size(); ++N)
        ASSERT_NEAR(Response().PreviewSourceDb()[N], Case->SourceDb[N] + Case->LevelDb, 1e-8) << N;
    Response().FitPanel().btCancel->click();
}

// The board's own preset is never fitted: another tool's peak at the same
// Q is a different curve.
TEST_F(MainWindowFit, APresetOfTheBoardsOwnBandsIsTakenAsItStands) {
    const QString Path = Written("own.txt", FormatPreset({60, 0, 0}));
    ASSERT_TRUE(Window->Presets->ImportFit(Path));
    EXPECT_EQ(Response().PreviewTenths(), (std::array<int, 3>{60, 0, 0}));
    EXPECT_TRUE(Response().FitPanel().lbSummary->text().contains("loaded as it stands, not fitted"));
}

TEST_F(MainWindowFit, TheMenuHoldsImportAndFitWithAKeyOfItsOwn) {
    const QList<QAction*> Actions = Window->actions();
    const auto Load = std::find(Actions.begin(), Actions.end(), Window->Presets->acLoadPreset);
    ASSERT_NE(Load, Actions.end());
    ASSERT_NE(Load + 1, Actions.end());
    EXPECT_EQ((*(Load + 1))->text(), "Import and fit...");
    EXPECT_EQ(Window->Presets->acImportFit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
}

} // namespace
} // namespace tonvale
