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

namespace tonvale {
namespace {

using testing::TChild;

class SoundCardLoop : public ::testing::Test {
protected:
    void SetUp() override {
        char Template[] = "/tmp/tonvale-sound-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Scratch = Template;
        const std::string Run = (Scratch / "run").string();
        ASSERT_EQ(::mkdir(Run.c_str(), 0700), 0);
        const auto Server = testing::FindProgram("pulseaudio");
        if (!Server)
            GTEST_SKIP() << "no pulseaudio on PATH (scripts/install-deps test installs it)";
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
        if (!std::filesystem::exists(Socket) || !std::filesystem::exists(Source()))
            GTEST_SKIP() << "PulseAudio did not start: " << Pulse->Output();
        // Qt's audio finds the server here, from its first use on.
        ::setenv("PULSE_SERVER", ("unix:" + Socket).c_str(), 1);
    }
    void TearDown() override {
        Board.reset();
        if (Pulse) {
            Pulse->Signal(SIGTERM);
            Pulse->Wait();
        }
        std::filesystem::remove_all(Scratch);
    }

    std::string Sink() const { return (Scratch / "sink.fifo").string(); }
    std::string Source() const { return (Scratch / "source.fifo").string(); }

    static std::optional<QAudioDevice> Named(const QList<QAudioDevice>& Devices, const char* Id) {
        for (const QAudioDevice& Device : Devices)
            if (Device.id() == Id)
                return Device;
        return std::nullopt;
    }

    std::filesystem::path Scratch;
    std::optional<TChild> Pulse;
    std::optional<TChild> Board;
};

TEST_F(SoundCardLoop, PlaysWhatItWasSentThroughTheAudioServerAndTheBoard) {
    Board.emplace(std::vector<std::string>{TONVALE_BOARD_EXE, "--live", Sink(), Source()},
                  std::vector<std::string>{"PATH=/usr/bin:/bin"}, TChild::EErrors::Apart);
    const auto Pty = Board->ReadLine();
    ASSERT_TRUE(Pty.has_value()) << "the board named no line";
    ::setenv("TONVALE_COM1", Pty->c_str(), 1);
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    TFPGADAP Dap(Link);
    Dap.SetAddress(DapAddress);
    TEqualizerSession Session(Link, Dap);
    Session.StartUp({0.0f, 0.0f, 0.0f}, false);
    const auto Send = [&](const std::array<int, 3>& Tenths) {
        Session.UpdateFilters(
            {GainOfTenths(Tenths[0]), GainOfTenths(Tenths[1]), GainOfTenths(Tenths[2])});
        Link.Drain();
    };

    const auto Output = Named(QMediaDevices::audioOutputs(), "toboard");
    const auto Input = Named(QMediaDevices::audioInputs(), "fromboard");
    ASSERT_TRUE(Output && Input) << "the server's pipe sink and source are not listed";
    ASSERT_TRUE(SoundCardAvailable());

    const std::array<int, 3> Sent{60, -35, 45};
    TSoundCardRun Run(*Output, *Input, Send, Sent, nullptr);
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
    ASSERT_TRUE(std::holds_alternative<TMeasurement>(Result))
        << std::get<QString>(Result).toStdString();
    const TMeasureVerdict& Verdict = std::get<TMeasurement>(Result).Verdict;
    EXPECT_TRUE(VerdictText(Verdict).startsWith("The board plays what it was sent"))
        << VerdictText(Verdict).toStdString() << " (largest " << Verdict.LargestDb << " dB at "
        << Verdict.LargestAtHz << " Hz)";
    for (std::size_t B = 0; B < 3; ++B)
        EXPECT_EQ(Verdict.Bands[B].MeasuredTenths, Sent[B]) << "band " << B;
}

} // namespace
} // namespace tonvale
