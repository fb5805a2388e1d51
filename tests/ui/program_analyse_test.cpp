// tonvale --analyse against an independent computation of one recording
// (tests/dsp/reference/measure_reference.py makes it and analyses it with
// NumPy): the curve, the sweep's start, the figures of --json, and the exit
// status for a board within and outside the tolerance and a bad command line,
// and the program without its measurement module.

#include "dsp/other_tool_curves.h"
#include "program_fixture.h"
#include "ui/measure/board_measurement.h"
#include "ui/presets/fit_import.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace tonvale {
namespace {

#include "dsp/reference/measure_cases.inc"

using testing::TChild;

// A run, its exit status and what it says.
struct TCase {
    const char* What;
    std::vector<std::string> Args;
    int Status;
    const char* Says;
};

class ProgramAnalyse : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Fixture = (Scratch / "fixture.wav").string();
        TChild Make({TONVALE_PYTHON, TONVALE_MEASURE_REFERENCE, "--fixture", Fixture}, NoDisplay());
        ASSERT_EQ(ExitStatus(Make), 0) << Make.Output();
    }

    int Analyse(std::vector<std::string> Args, const std::string& Exe = TONVALE_PROGRAM_EXE) {
        Args.insert(Args.begin(), Exe);
        TChild Program(Args, NoDisplay());
        const int Status = ExitStatus(Program);
        Output = Program.Output();
        return Status;
    }

    std::string Fixture;
    std::string Output;
};

TEST_F(ProgramAnalyse, FindsTheReferenceCurveInTheFixture) {
    auto Read = ReadRecording(QString::fromStdString(Fixture), 0);
    ASSERT_TRUE(Read.Ok());
    const auto Result =
        MeasureBoard(Read.Value(), nullptr, {MeasureFixtureSeconds, MeasureFixtureTenths});
    ASSERT_TRUE(Result.Ok());
    const TMeasurement& Measured = Result.Value();
    EXPECT_NEAR(Measured.SweepStartSeconds, MeasureFixtureStart, 0.5 / 48000.0);
    const std::vector<double> Hz = FitFrequencies();
    for (std::size_t K = 0; K < Hz.size(); ++K)
        EXPECT_NEAR(Measured.Curve.GridDb[K], MeasureFixtureGridDb[K], 0.002) << Hz[K] << " Hz";
}

TEST_F(ProgramAnalyse, JsonGivesTheBandsAndTheReferenceFigures) {
    ASSERT_EQ(Analyse({"--analyse", Fixture, "--gains", "6,-4.5,3", "--seconds", "3", "--json"}),
              0);
    const QJsonObject Json = QJsonDocument::fromJson(QByteArray::fromStdString(Output)).object();
    const QJsonArray Bands = Json["bands"].toArray();
    ASSERT_EQ(Bands.size(), 3) << Output;
    const int Frequencies[] = {300, 1000, 3000};
    for (qsizetype B = 0; B < 3; ++B) {
        EXPECT_EQ(Bands[B]["frequency"].toInt(), Frequencies[B]);
        EXPECT_DOUBLE_EQ(Bands[B]["sent"].toDouble(), MeasureFixtureTenths[std::size_t(B)] / 10.0);
        EXPECT_DOUBLE_EQ(Bands[B]["measured"].toDouble(), Bands[B]["sent"].toDouble());
    }
    EXPECT_NEAR(Json["rms"].toDouble(), MeasureFixtureRms, 0.002);
    EXPECT_NEAR(Json["largest"].toDouble(), MeasureFixtureLargest, 0.002);
    EXPECT_TRUE(Json["within"].toBool());
    EXPECT_EQ(Json["verdict"].toString().toStdString(),
              "The board plays what it was sent: within 0.1 dB from 50 Hz to 16 kHz");
}

// In German the table and the verdict write numbers the German way; --json
// keeps the numbers a machine reads.
TEST_F(ProgramAnalyse, InGermanTheTableWritesNumbersTheGermanWayAndJsonDoesNot) {
    const std::vector<std::string> Args = {TONVALE_PROGRAM_EXE, "--analyse", Fixture, "--gains",
                                           "6,-4.5,3",          "--seconds", "3"};
    std::vector<std::string> German = NoDisplay();
    German.push_back("LANG=de_DE.UTF-8");
    TChild Table(Args, German);
    ASSERT_EQ(ExitStatus(Table), 0);
    const std::string Said = Table.Output();
    for (const char* Says : {"der Sweep ab 1,370 s", "300 Hz    +6,0 dB", "-4,5 dB",
                             "RMS 0,00 dB, größte 0,00 dB", "innerhalb 0,1 dB"})
        EXPECT_NE(Said.find(Says), std::string::npos) << Says << "\n" << Said;
    std::vector<std::string> AsJson = Args;
    AsJson.push_back("--json");
    TChild Machine(AsJson, German);
    ASSERT_EQ(ExitStatus(Machine), 0);
    const std::string Json = Machine.Output();
    const QJsonObject Read = QJsonDocument::fromJson(QByteArray::fromStdString(Json)).object();
    ASSERT_FALSE(Read.isEmpty()) << Json;
    const QJsonArray Bands = Read["bands"].toArray();
    ASSERT_EQ(Bands.size(), 3) << Json;
    EXPECT_DOUBLE_EQ(Bands[1]["sent"].toDouble(), -4.5);
}

TEST_F(ProgramAnalyse, SavesACurveThatTheFitReadsBackAndACsv) {
    const std::string Curve = (Scratch / "measured.txt").string();
    const std::string Csv = (Scratch / "measured.csv").string();
    ASSERT_EQ(Analyse({"--analyse", Fixture, "--gains", "6,-4.5,3", "--seconds", "3",
                       "--save-curve", Curve, "--save-csv", Csv}),
              0)
        << Output;
    const auto Import = ImportAndFitFile(QString::fromStdString(Curve));
    ASSERT_TRUE(Import.Ok());
    EXPECT_EQ(Import.Value().Result.Tenths, MeasureFixtureTenths);
    std::ifstream Lines(Csv);
    std::string Line;
    std::getline(Lines, Line);
    EXPECT_EQ(Line, "frequency_hz,measured_db,smoothed_db,predicted_db,error_db");
    int Rows = 0;
    while (std::getline(Lines, Line))
        ++Rows;
    EXPECT_EQ(Rows, 201);

    const std::string Folder = (Scratch / "no-such-folder" / "x.txt").string();
    EXPECT_EQ(Analyse({"--analyse", Fixture, "--gains", "6,-4.5,3", "--seconds", "3",
                       "--save-curve", Folder}),
              1);
    EXPECT_NE(Output.find("was not saved to"), std::string::npos) << Output;
}

TEST_F(ProgramAnalyse, ExitStatusSaysWithinOutsideOrBadCommandLine) {
    const std::string Missing = (Scratch / "none.wav").string();
    const std::string Text = Preset("not-audio.wav", "RIFF, but no more\n");
    const std::string Good = Preset("good.txt", "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                                                "Filter 2: ON PK Fc 1000 Hz Gain -4.5 dB Q 1.41\n"
                                                "Filter 3: ON PK Fc 3000 Hz Gain 3.0 dB Q 1.41\n");
    const TCase Cases[] = {
        {"the gains sent", {"--gains", "6,-4.5,3"}, 0, "plays what it was sent"},
        {"the gains sent, as a preset", {"--preset", Good}, 0, "plays what it was sent"},
        {"3 kHz sent lower",
         {"--gains", "6,-4.5,1.5"},
         1,
         "3 kHz measures +3.0 dB where +1.5 dB was sent: 1.5 dB over"},
        {"within a wider tolerance", {"--gains", "6,-4.5,2.5", "--tolerance", "0.6"}, 0, ""},
        {"outside a narrow tolerance",
         {"--gains", "6,-4.5,2.9", "--tolerance", "0"},
         1,
         "3 kHz measures"},
        {"no gains", {}, 2, "--preset FILE or --gains"},
        {"both gains and a preset", {"--gains", "0,0,0", "--preset", Good}, 2, "--preset FILE"},
        {"two gains", {"--gains", "6,3"}, 2, "is not three gains"},
        {"a gain beyond the range", {"--gains", "6,13,0"}, 2, "is not three gains"},
        {"a tolerance that is no number",
         {"--gains", "0,0,0", "--tolerance", "x"},
         2,
         "--tolerance 'x'"},
        {"channel 0", {"--gains", "0,0,0", "--channel", "0"}, 2, "--channel '0'"},
        {"a channel the file lacks",
         {"--gains", "6,-4.5,3", "--channel", "2"},
         1,
         "there is no channel 2"},
    };
    const TCase Files[] = {
        {"a sweep too short",
         {"--analyse", Fixture, "--gains", "0,0,0", "--seconds", "2"},
         2,
         "is not 3 to 60"},
        {"a missing recording", {"--analyse", Missing, "--gains", "0,0,0"}, 1, "cannot be read"},
        {"a file that is no audio",
         {"--analyse", Text, "--gains", "0,0,0"},
         1,
         "not an audio file"},
        {"a recording of another sweep's length",
         {"--analyse", Fixture, "--gains", "6,-4.5,3"},
         1,
         "cannot be measured"},
        {"--json without --analyse", {"--json"}, 2, "--json goes with --analyse"},
        {"both runs", {"--analyse", Fixture, "--measure-signal", Missing}, 2, "name one"},
        {"a port beside it",
         {"--analyse", Fixture, "--gains", "0,0,0", "--port", "COM1"},
         2,
         "--port goes with no measurement"},
        {"--apply beside it",
         {"--measure-signal", Missing, "--apply"},
         2,
         "--apply goes with no measurement"},
    };
    // The fixture's own cases name the fixture and its sweep's length first.
    const std::vector<std::string> OnTheFixture{"--analyse", Fixture, "--seconds", "3"};
    for (const auto& [Table, Before] :
         {std::pair{std::span<const TCase>(Cases), OnTheFixture},
          std::pair{std::span<const TCase>(Files), std::vector<std::string>{}}})
        for (const TCase& Case : Table) {
            SCOPED_TRACE(Case.What);
            std::vector<std::string> Args = Before;
            Args.insert(Args.end(), Case.Args.begin(), Case.Args.end());
            EXPECT_EQ(Analyse(Args), Case.Status);
            EXPECT_NE(Output.find(Case.Says), std::string::npos) << Output;
        }
}

// The program without its measurement module beside it: each run says so
// and fails, leaving no file behind; the rest of the program still works.
TEST_F(ProgramAnalyse, WithoutItsModuleEachRunSaysSoAndFails) {
    const std::filesystem::path Alone = Scratch / "alone";
    std::filesystem::create_directory(Alone);
    const std::filesystem::path Program = Alone / "tonvale";
    std::filesystem::copy_file(TONVALE_PROGRAM_EXE, Program);
    const std::string Signal = (Scratch / "sweep.wav").string();
    const TCase Cases[] = {
        {"--measure-signal",
         {"--measure-signal", Signal},
         1,
         "is not installed with the program"},
        {"--analyse", {"--analyse", Fixture, "--gains", "0,0,0"}, 1, "is not installed with"},
        {"a bad command line, judged first", {"--analyse", Fixture}, 2, "--gains G1,G2,G3"},
        {"--help", {"--help"}, 0, "--measure-signal"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_EQ(Analyse(Case.Args, Program.string()), Case.Status);
        EXPECT_NE(Output.find(Case.Says), std::string::npos) << Output;
    }
    EXPECT_FALSE(std::filesystem::exists(Signal));
}

} // namespace
} // namespace tonvale
