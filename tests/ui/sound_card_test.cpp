// The measurement through a real audio server, without hardware: Debian's
// PulseAudio started here (its own home and runtime folder) with a pipe sink
// into the virtual board and a pipe source out of it, the board set up over
// a pseudo-terminal by the program's own session, and the program playing
// and recording through Qt Multimedia: flat, then the gains, then the
// verdict. Skipped, with the reason, only where the server cannot start.

#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/equalizer_numbers.h"
#include "support/child_process.h"
#include "ui/measure/board_measurement.h"
#include "ui/measure/sound_card.h"

#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace tonvale {
namespace {

using testing::TChild;

// One server for the suite: Qt's audio keeps its connection for the process.
class SoundCardLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char Template[] = "/tmp/tonvale-sound-XXXXXX";
        if (::mkdtemp(Template) == nullptr) {
            Skip = "no scratch folder";
            return;
        }
        Scratch = Template;
        const std::string Run = (Scratch / "run").string();
        const auto Server = testing::FindProgram("pulseaudio");
        if (::mkdir(Run.c_str(), 0700) != 0 || !Server) {
            Skip = "no pulseaudio on PATH (scripts/install-deps test installs it)";
            return;
        }
        const std::string Pipes = " format=float32le rate=48000 channels=1";
        // The server's log goes to a file: a pipe nobody reads would stop it
        // once full, and reading it to its end would wait for the server to end.
        Pulse.emplace(
            std::vector<std::string>{
                *Server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                "--use-pid-file=no", "--log-target=file:" + Log(),
                "--load=module-native-protocol-unix",
                "--load=module-null-source source_name=silent",
                "--load=module-pipe-sink sink_name=toboard file=" + Sink() + Pipes,
                "--load=module-pipe-source source_name=fromboard file=" + Source() + Pipes},
            std::vector<std::string>{"HOME=" + Scratch.string(), "XDG_RUNTIME_DIR=" + Run,
                                     "XDG_CONFIG_HOME=" + (Scratch / "config").string(),
                                     "PATH=/usr/bin:/bin"});
        const std::string Socket = Run + "/pulse/native";
        if (!WaitForServer({Socket, Sink(), Source()})) {
            Pulse->Signal(SIGKILL);
            Pulse->Wait();
            Skip = "PulseAudio did not start within " + std::to_string(StartSeconds) +
                   " s: " + ReadLog();
            Pulse.reset();
            return;
        }
        // Qt's audio finds the server here, from its first use on.
        ::setenv("PULSE_SERVER", ("unix:" + Socket).c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (Pulse) {
            Pulse->Signal(SIGTERM);
            Pulse->Wait();
            Pulse.reset();
        }
        if (!Scratch.empty())
            std::filesystem::remove_all(Scratch);
    }
    void SetUp() override {
        if (!Skip.empty())
            GTEST_SKIP() << Skip;
    }

    // Generous: a loaded machine or the sanitizers make the server slow to start.
    static constexpr int StartSeconds = 60;

    // Until every file the server makes exists, the server has ended, or
    // the time is up.
    static bool WaitForServer(const std::vector<std::string>& Files) {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(StartSeconds);
        while (std::chrono::steady_clock::now() < Deadline) {
            if (std::all_of(Files.begin(), Files.end(),
                            [](const std::string& F) { return std::filesystem::exists(F); }))
                return true;
            if (Pulse->Wait(0))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static std::string ReadLog() {
        std::ifstream In(Log());
        std::string Text(4096, '\0');
        In.read(Text.data(), std::streamsize(Text.size()));
        Text.resize(std::size_t(In.gcount()));
        return Text.empty() ? "(nothing in its log)" : Text;
    }

    // The run plays 2.5 + 2 x 13 s in real time; the bound leaves room for a
    // loaded machine and stays below the test's own time-out.
    static constexpr int RunBoundMs = 150000;

    static std::string Log() { return (Scratch / "pulse.log").string(); }
    static std::string Sink() { return (Scratch / "sink.fifo").string(); }
    static std::string Source() { return (Scratch / "source.fifo").string(); }

    static std::optional<QAudioDevice> Named(const QList<QAudioDevice>& Devices, const char* Id) {
        for (const QAudioDevice& Device : Devices)
            if (Device.id() == Id)
                return Device;
        return std::nullopt;
    }

    static inline std::filesystem::path Scratch;
    static inline std::optional<TChild> Pulse;
    static inline std::string Skip;
};

// The virtual board between the server's pipes, set up over its line by the
// program's own session; what the run sends goes there too.
class TBoardOnPipes {
public:
    TBoardOnPipes(const std::string& Sink, const std::string& Source)
        : FBoard(std::vector<std::string>{TONVALE_BOARD_EXE, "--live", Sink, Source},
                 std::vector<std::string>{"PATH=/usr/bin:/bin"}, TChild::EErrors::Apart),
          FDap(FLink), FSession(FLink, FDap) {
        const auto Pty = FBoard.ReadLine(30000);
        if (!Pty)
            return;
        ::setenv("TONVALE_COM1", Pty->c_str(), 1);
        if (!FLink.Open(1))
            return;
        FDap.SetAddress(DapAddress);
        FSession.StartUp({0.0f, 0.0f, 0.0f}, false);
        FReady = FLink.Drain();
    }
    bool Ready() const { return FReady; }
    void Send(const std::array<int, 3>& Tenths) {
        FSession.UpdateFilters(
            {GainOfTenths(Tenths[0]), GainOfTenths(Tenths[1]), GainOfTenths(Tenths[2])});
        FLink.Drain();
        Sent.push_back(Tenths);
    }
    std::vector<std::array<int, 3>> Sent;

private:
    TChild FBoard;
    TFPGACOMBase FLink;
    TFPGADAP FDap;
    TEqualizerSession FSession;
    bool FReady = false;
};

// What a run ended with: both takes, or the reason it failed; the loudest
// level it reported and how far its progress came.
struct TOutcome {
    std::optional<TRecording> Flat, Tuned;
    QString Failure;
    double Loudest = -200.0;
    double Progress = 0.0;
};

// Runs to its end, or to the bound; OnProgress may cancel it.
TOutcome RunToEnd(TSoundCardRun& Run, int BoundMs,
                  const std::function<void(double)>& OnProgress = {}) {
    TOutcome Outcome;
    QEventLoop Loop;
    QObject::connect(&Run, &TSoundCardRun::Finished, &Loop,
                     [&](const TRecording& F, const TRecording& T) {
                         Outcome.Flat = F;
                         Outcome.Tuned = T;
                         Loop.quit();
                     });
    QObject::connect(&Run, &TSoundCardRun::Failed, &Loop, [&](const QString& Reason) {
        Outcome.Failure = Reason;
        Loop.quit();
    });
    QObject::connect(&Run, &TSoundCardRun::Level, &Loop,
                     [&](double Db) { Outcome.Loudest = std::max(Outcome.Loudest, Db); });
    QObject::connect(&Run, &TSoundCardRun::Progress, &Loop, [&](double Fraction) {
        Outcome.Progress = Fraction;
        if (OnProgress && Outcome.Failure.isEmpty())
            OnProgress(Fraction);
    });
    bool TimedOut = false;
    QTimer::singleShot(BoundMs, &Loop, [&] {
        TimedOut = true;
        Loop.quit();
    });
    Run.Start();
    Loop.exec();
    if (TimedOut)
        Outcome.Failure = "no end within " + QString::number(BoundMs / 1000) + " s";
    return Outcome;
}

TEST_F(SoundCardLoop, PlaysWhatItWasSentThroughTheAudioServerAndTheBoard) {
    TBoardOnPipes Board(Sink(), Source());
    ASSERT_TRUE(Board.Ready()) << "the board's line did not take the start-up";
    const auto Output = Named(QMediaDevices::audioOutputs(), "toboard");
    const auto Input = Named(QMediaDevices::audioInputs(), "fromboard");
    ASSERT_TRUE(Output && Input) << "the server's pipe sink and source are not listed";
    ASSERT_TRUE(SoundCardAvailable());

    const std::array<int, 3> Sent{60, -35, 45};
    TSoundCardRun Run(
        *Output, *Input, [&](const std::array<int, 3>& Tenths) { Board.Send(Tenths); }, Sent,
        nullptr);
    const TOutcome Outcome = RunToEnd(Run, RunBoundMs);
    ASSERT_TRUE(Outcome.Flat && Outcome.Tuned) << Outcome.Failure.toStdString();
    EXPECT_GT(Outcome.Loudest, -20.0);

    const auto Result = MeasureBoard(*Outcome.Tuned, &*Outcome.Flat, {DefaultSweepSeconds, Sent});
    ASSERT_TRUE(Result.Ok()) << Result.Error().toStdString();
    const TMeasureVerdict& Verdict = Result.Value().Verdict;
    EXPECT_TRUE(VerdictText(Verdict).startsWith("The board plays what it was sent"))
        << VerdictText(Verdict).toStdString() << " (largest " << Verdict.LargestDb << " dB at "
        << Verdict.LargestAtHz << " Hz)";
    for (std::size_t B = 0; B < 3; ++B)
        EXPECT_EQ(Verdict.Bands[B].MeasuredTenths, Sent[B]) << "band " << B;
    EXPECT_EQ(Board.Sent, (std::vector<std::array<int, 3>>{{0, 0, 0}, Sent}));
}

TEST_F(SoundCardLoop, CancelInTheReferenceSendsTheGainsBack) {
    TBoardOnPipes Board(Sink(), Source());
    ASSERT_TRUE(Board.Ready());
    const auto Output = Named(QMediaDevices::audioOutputs(), "toboard");
    const auto Input = Named(QMediaDevices::audioInputs(), "fromboard");
    ASSERT_TRUE(Output && Input);
    const std::array<int, 3> Sent{-20, 0, 90};
    TSoundCardRun Run(
        *Output, *Input, [&](const std::array<int, 3>& Tenths) { Board.Send(Tenths); }, Sent,
        nullptr);
    const TOutcome Outcome = RunToEnd(Run, RunBoundMs, [&](double Fraction) {
        if (Fraction > 0.02)
            Run.Cancel();
    });
    EXPECT_EQ(Outcome.Failure.toStdString(), "The measurement was cancelled.");
    EXPECT_EQ(Board.Sent, (std::vector<std::array<int, 3>>{{0, 0, 0}, Sent}));
}

// Inputs the run must not measure, found before a take or while one waits:
// a silent one (the server's null source) is refused by the level
// check, one that delivers nothing (the board's source with no board
// feeding it) ends the run instead of waiting for ever. Neither reaches a
// take, and the board gets its gains back.
TEST_F(SoundCardLoop, RefusesAnInputThatIsSilentOrDeliversNothing) {
    struct TCase {
        const char* Input;
        bool WithBoard;
        std::vector<const char*> Said; // all in the reason
    };
    const std::vector<TCase> Cases{
        {"silent",
         true,
         {"The measurement did not start: the input ", "was checked with a tone, and it stays "
                                                       "below -50 dBFS."}},
        {"fromboard", false, {"Nothing came in from the input ", " for 10 s."}},
    };
    const std::array<int, 3> Sent{30, 0, -30};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Input);
        std::optional<TBoardOnPipes> Board;
        if (Case.WithBoard) {
            Board.emplace(Sink(), Source());
            ASSERT_TRUE(Board->Ready());
        }
        const auto Output = Named(QMediaDevices::audioOutputs(), "toboard");
        const auto Input = Named(QMediaDevices::audioInputs(), Case.Input);
        ASSERT_TRUE(Output && Input) << "the server's devices are not listed";
        std::vector<std::array<int, 3>> Sends;
        TSoundCardRun Run(
            *Output, *Input, [&](const std::array<int, 3>& Tenths) { Sends.push_back(Tenths); },
            Sent, nullptr);
        const TOutcome Outcome = RunToEnd(Run, RunBoundMs);
        EXPECT_FALSE(Outcome.Flat);
        for (const char* Part : Case.Said)
            EXPECT_TRUE(Outcome.Failure.contains(QLatin1String(Part)))
                << Outcome.Failure.toStdString();
        EXPECT_EQ(Outcome.Progress, 0.0) << "a take began";
        EXPECT_EQ(Sends, (std::vector<std::array<int, 3>>{{0, 0, 0}, Sent}));
    }
}

} // namespace
} // namespace tonvale
