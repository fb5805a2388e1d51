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

#include <chrono>
#include <cstdlib>
#include <filesystem>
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
        Pulse.emplace(
            std::vector<std::string>{
                *Server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                "--use-pid-file=no", "--load=module-native-protocol-unix",
                "--load=module-pipe-sink sink_name=toboard file=" + Sink() + Pipes,
                "--load=module-pipe-source source_name=fromboard file=" + Source() + Pipes},
            std::vector<std::string>{"HOME=" + Scratch.string(), "XDG_RUNTIME_DIR=" + Run,
                                     "XDG_CONFIG_HOME=" + (Scratch / "config").string(),
                                     "PATH=/usr/bin:/bin"});
        const std::string Socket = Run + "/pulse/native";
        for (int Waited = 0; Waited < 100 && !std::filesystem::exists(Socket); ++Waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!std::filesystem::exists(Socket) || !std::filesystem::exists(Source())) {
            Skip = "PulseAudio did not start: " + Pulse->Output();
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
        const auto Pty = FBoard.ReadLine();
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
    std::optional<TRecording> Flat, Tuned;
    QString Failure;
    QEventLoop Loop;
    QObject::connect(&Run, &TSoundCardRun::Finished, &Loop,
                     [&](const TRecording& F, const TRecording& T) {
                         Flat = F;
                         Tuned = T;
                         Loop.quit();
                     });
    QObject::connect(&Run, &TSoundCardRun::Failed, &Loop, [&](const QString& Reason) {
        Failure = Reason;
        Loop.quit();
    });
    double Loudest = -200.0;
    QObject::connect(&Run, &TSoundCardRun::Level, &Loop,
                     [&](double Db) { Loudest = std::max(Loudest, Db); });
    QTimer::singleShot(90000, &Loop, [&] {
        Failure = "no end within 90 s";
        Loop.quit();
    });
    Run.Start();
    Loop.exec();
    ASSERT_TRUE(Flat && Tuned) << Failure.toStdString();
    EXPECT_GT(Loudest, -20.0);

    const auto Result = MeasureBoard(*Tuned, &*Flat, {DefaultSweepSeconds, Sent});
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
    QString Failure;
    QEventLoop Loop;
    QObject::connect(&Run, &TSoundCardRun::Progress, &Loop, [&](double Fraction) {
        if (Fraction > 0.02 && Failure.isEmpty())
            Run.Cancel();
    });
    QObject::connect(&Run, &TSoundCardRun::Failed, &Loop, [&](const QString& Reason) {
        Failure = Reason;
        Loop.quit();
    });
    QObject::connect(&Run, &TSoundCardRun::Finished, &Loop, [&] { Loop.quit(); });
    QTimer::singleShot(30000, &Loop, [&] { Loop.quit(); });
    Run.Start();
    Loop.exec();
    EXPECT_EQ(Failure.toStdString(), "The measurement was cancelled.");
    EXPECT_EQ(Board.Sent, (std::vector<std::array<int, 3>>{{0, 0, 0}, Sent}));
}

} // namespace
} // namespace tonvale
