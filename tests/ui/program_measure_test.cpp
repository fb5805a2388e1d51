// The measurement's loop without hardware: the program writes the sweep, the
// virtual board is set up by the program over a pseudo-terminal and plays the
// sweep through what it was sent, the recording goes through a delay, noise,
// a recorder's rate and format, and the analysis finds the curve that was
// sent, or names the band that the board got wrong.

#include "dsp/other_tool_curves.h"
#include "measure_chain.h"
#include "program_fixture.h"
#include "ui/measure/board_measurement.h"

#include <QString>

#include <array>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using testing::TChild;
using testing::TSound;

constexpr double NoNoise = -std::numeric_limits<double>::infinity();
// Between the board and the recorder, as a sound card's input level would.
constexpr double ChainGainDb = -3.0;

std::string PresetText(const std::array<int, 3>& Tenths) {
    std::ostringstream Text;
    for (std::size_t B = 0; B < 3; ++B)
        Text << "Filter " << B + 1 << ": ON PK Fc " << std::array{300, 1000, 3000}[B] << " Hz Gain "
             << Tenths[B] / 10.0 << " dB Q 1.41\n";
    return Text.str();
}

class MeasureLoop : public testing::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Signal = (Scratch / "signal.wav").string();
        TChild Program({TONVALE_PROGRAM_EXE, "--measure-signal", Signal}, NoDisplay());
        ASSERT_EQ(ExitStatus(Program), 0) << Program.Output();
    }

    // The signal played by Board after the program set it up with Tenths.
    TSound Played(const std::array<int, 3>& Tenths, const char* Board = TONVALE_BOARD_EXE) {
        SCOPED_TRACE("the board playing what was sent: " + PresetText(Tenths));
        const std::string Out = (Scratch / "played.wav").string();
        TChild Render({Board, "--render", Signal, Out}, NoDisplay(), TChild::EErrors::Apart);
        const auto Pty = Render.ReadLine();
        if (!Pty) {
            ADD_FAILURE() << Render.Command() << " named no line";
            return {};
        }
        testing::TProgramEnvironment Builder(Scratch.string());
        Builder.ConfigHome((Scratch / "config").string()).RuntimeFolder(Runtime()).Port(1, *Pty);
        const std::string Preset = this->Preset("sent.txt", PresetText(Tenths));
        TChild Apply({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM1", "--preset", Preset},
                     Builder.NoDisplay().Entries());
        const int Applied = ExitStatus(Apply);
        EXPECT_EQ(Applied, 0) << Apply.Output();
        // The board waits for a program to let go of its line: without one
        // that set it up, it is stopped instead of waited for.
        if (Applied != 0)
            Render.Signal(SIGTERM);
        const int Rendered = ExitStatus(Render);
        EXPECT_EQ(Rendered, Applied == 0 ? 0 : 1) << Render.Output();
        return Applied == 0 && Rendered == 0 ? testing::ReadMono(Out) : TSound{};
    }

    // Sound as a recorder saved it, read back as the program reads it.
    TRecording Saved(const TSound& Sound, int Format, const std::string& Name) {
        const std::string Path = (Scratch / Name).string();
        EXPECT_TRUE(testing::WriteMono(Path, Sound, Format));
        auto Read = ReadRecording(QString::fromStdString(Path), 0);
        if (!Read) {
            ADD_FAILURE() << Read.Error().toStdString();
            return {};
        }
        return std::move(Read).Value();
    }

    std::string Signal;
};

struct TRecorder {
    const char* What;
    bool At44100;
    int Format;
    double DelaySeconds;
    double NoiseDbfs;
};

TEST_F(MeasureLoop, MeasuresWhatTheBoardWasSentThroughAnyRecorder) {
    const std::array<int, 3> Triples[] = {{0, 0, 0},    {120, 0, 0},   {-120, 0, 0},
                                          {0, 120, 0},  {0, -120, 0},  {0, 0, 120},
                                          {0, 0, -120}, {60, -35, 45}, {-90, 87, -12}};
    const TRecorder Recorders[] = {
        {"48 kHz float, 0.1 s late", false, SF_FORMAT_FLOAT, 0.1, NoNoise},
        {"44.1 kHz 16-bit, 3 s late, noise", true, SF_FORMAT_PCM_16, 3.0, -60.0},
        {"48 kHz 16-bit, 1.7 s late, noise", false, SF_FORMAT_PCM_16, 1.7, -60.0},
        {"44.1 kHz float, 0.45 s late", true, SF_FORMAT_FLOAT, 0.45, NoNoise},
    };
    const TSound Flat = Played({0, 0, 0});
    ASSERT_FALSE(Flat.Samples.empty());
    unsigned Seed = 1;
    for (const auto& Tenths : Triples) {
        const TSound Tuned = Played(Tenths);
        ASSERT_FALSE(Tuned.Samples.empty());
        for (const TRecorder& Recorder : Recorders) {
            SCOPED_TRACE(PresetText(Tenths) + Recorder.What);
            const auto Record = [&](const TSound& Sound, double Delay, const char* Name) {
                TSound Heard =
                    testing::Recorded(Sound, Delay, ChainGainDb, Recorder.NoiseDbfs, Seed++);
                return Saved(Recorder.At44100 ? testing::To44100(Heard) : Heard, Recorder.Format,
                             Name);
            };
            const TRecording Recording = Record(Tuned, Recorder.DelaySeconds, "tuned.wav");
            const TRecording Reference = Record(Flat, 3.1 - Recorder.DelaySeconds, "flat.wav");
            const auto Result = MeasureBoard(Recording, &Reference, {DefaultSweepSeconds, Tenths});
            ASSERT_TRUE(Result.Ok()) << Result.Error().toStdString();
            const TMeasurement& Measured = Result.Value();
            EXPECT_NEAR(Measured.SweepStartSeconds, 1.0 + Recorder.DelaySeconds, 0.002);
            EXPECT_LE(Measured.Verdict.LargestDb, 0.05)
                << "at " << Measured.Verdict.LargestAtHz << " Hz";
            EXPECT_TRUE(Measured.Verdict.Within);
            for (std::size_t B = 0; B < 3; ++B)
                EXPECT_EQ(Measured.Verdict.Bands[B].MeasuredTenths, Tenths[B]) << "band " << B;
            EXPECT_TRUE(VerdictText(Measured.Verdict)
                            .startsWith("The board plays what it was sent: within"));
        }
    }
}

TEST_F(MeasureLoop, NamesTheBandThatTheBoardGotWrong) {
    // The test build plays its second band (1 kHz) straight through.
    const std::array<int, 3> Sent{30, 60, -40};
    const TSound Flat = Played({0, 0, 0}, TONVALE_FAULTY_BOARD_EXE);
    const TSound Tuned = Played(Sent, TONVALE_FAULTY_BOARD_EXE);
    const TRecording Recording =
        Saved(testing::Recorded(Tuned, 0.3, ChainGainDb, -60.0, 7), SF_FORMAT_PCM_24, "t.wav");
    const TRecording Reference =
        Saved(testing::Recorded(Flat, 0.6, ChainGainDb, -60.0, 8), SF_FORMAT_PCM_24, "f.wav");
    const auto Result = MeasureBoard(Recording, &Reference, {DefaultSweepSeconds, Sent});
    ASSERT_TRUE(Result.Ok());
    const TMeasureVerdict& Verdict = Result.Value().Verdict;
    EXPECT_FALSE(Verdict.Within);
    EXPECT_EQ(Verdict.Bands[0].MeasuredTenths, 30);
    EXPECT_EQ(Verdict.Bands[1].MeasuredTenths, 0);
    EXPECT_EQ(Verdict.Bands[2].MeasuredTenths, -40);
    EXPECT_EQ(VerdictText(Verdict).toStdString(),
              "1 kHz measures 0.0 dB where +6.0 dB was sent: 6.0 dB short");
}

// What rules a take out by its level alone, before any analysis: the level
// check refuses an input on it, the analysis a recording.
TEST(LevelProblem, RefusesSilenceAndClippingOnly) {
    const auto Tone = [](double Dbfs) {
        std::vector<float> Samples(4800);
        for (std::size_t N = 0; N < Samples.size(); ++N)
            Samples[N] = float(std::pow(10.0, Dbfs / 20.0) *
                               std::sin(2.0 * std::numbers::pi * 1000.0 * double(N) / 48000.0));
        return Samples;
    };
    const auto WithRun = [&](std::vector<float> Samples, std::size_t Length, float Value) {
        for (std::size_t N = 0; N < Length; ++N)
            Samples[100 + N] = Value;
        return Samples;
    };
    const struct {
        const char* What;
        std::vector<float> Take;
        EAnalysisProblem Problem;
    } Cases[] = {
        {"silence", std::vector<float>(4800, 0.0f), EAnalysisProblem::TooQuiet},
        {"a tone at -50.5 dBFS", Tone(-50.5), EAnalysisProblem::TooQuiet},
        {"a tone at -49.5 dBFS", Tone(-49.5), EAnalysisProblem::None},
        {"a tone at -12 dBFS", Tone(-12.0), EAnalysisProblem::None},
        {"three samples at full scale", WithRun(Tone(-12.0), 3, 1.0f), EAnalysisProblem::Clipped},
        {"three at the largest of 16 bits, negative", WithRun(Tone(-12.0), 3, -ClipLevel),
         EAnalysisProblem::Clipped},
        {"two at full scale", WithRun(Tone(-12.0), 2, 1.0f), EAnalysisProblem::None},
        {"three just below the largest of 16 bits", WithRun(Tone(-12.0), 3, 32766.0f / 32768.0f),
         EAnalysisProblem::None},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(LevelProblem(Case.Take), Case.Problem) << Case.What;
}

} // namespace
} // namespace tonvale
