// The program on a pseudo-terminal whose reader stops now and then, read by
// the virtual board. It measures how soon after the reader goes on the board
// holds what the window shows, and checks over a long run that the board
// never obeyed a message that lost a piece.
//
// Usage: tonvale_line_soak [--seconds N]   (the random run; default 120)

#include "board/decoder/board.h"
#include "device/equalizer_session.h"
#include "dsp/coeffs.h"
#include "support/pty_pair.h"
#include "support/scratch_settings.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/tuning/gain_scale.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

namespace {

using namespace tonvale;
using Record = std::tuple<int, int, int, int, int>;

// Every record a band can get from its slider, -12.0 to +12.0 dB.
std::map<int, Record> RecordsOf(std::size_t Band) {
    std::map<int, Record> Records;
    for (int Position = TopPosition; Position <= BottomPosition; ++Position) {
        TBiquadCoeffs C;
        CalcPeakingFilter(C, BandFrequencies[Band], EqualizerQ, BandGain(Position));
        Records[Position] = {C.B0, C.B1, C.B2, C.A1, C.A2};
    }
    return Records;
}

Record AsRecord(const board::TBandCoeffs& C) {
    return {C.B0, C.B1, C.B2, C.A1, C.A2};
}

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Reads the line into the board unless paused.
class PausingReader {
public:
    explicit PausingReader(testing::PtyPair& Line) : FLine(Line) {
        FThread = std::thread([this] { Run(); });
    }
    ~PausingReader() {
        FStop = true;
        FThread.join();
    }
    void Pause(bool On) { FPaused = On; }

    template <typename TUse> auto Use(TUse&& Use) {
        const std::lock_guard Lock(FMutex);
        return Use(FBoard, FEvents);
    }

private:
    void Run() {
        while (!FStop) {
            if (FPaused) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            const ByteString Bytes = FLine.Read(4096, 5ms);
            const std::lock_guard Lock(FMutex);
            for (board::TBoardEvent& E : FBoard.Feed(Bytes))
                FEvents.push_back(std::move(E));
        }
    }

    testing::PtyPair& FLine;
    std::mutex FMutex;
    board::TBoard FBoard;
    std::vector<board::TBoardEvent> FEvents;
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

struct TSoak {
    TfrmMain& Window;
    PausingReader& Reader;
    std::array<std::map<int, Record>, 3> Records{RecordsOf(0), RecordsOf(1), RecordsOf(2)};

    void Run(std::chrono::milliseconds Time) {
        const auto End = Clock::now() + Time;
        while (Clock::now() < End)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    bool BoardHoldsTheWindow() {
        const std::array<QSlider*, 3> Sliders{Window.tbEQ1, Window.tbEQ2, Window.tbEQ3};
        const bool Muted = Window.btMute->text() == "Unmute";
        return Reader.Use([&](const board::TBoard& Board, const auto&) {
            const board::TBoardState& S = Board.State();
            if (S.Muted != Muted ||
                S.Program != std::vector<std::uint32_t>(DspProgram.begin(), DspProgram.end()))
                return false;
            for (std::size_t I = 0; I < 3; ++I) {
                const auto Band = S.Bands.find(EqualizerBands[I].Offset);
                if (Band == S.Bands.end() ||
                    AsRecord(Band->second) != Records[I].at(Sliders[I]->value()))
                    return false;
            }
            return true;
        });
    }

    // Seconds from now until the board holds the window, at most 10.
    double SecondsToCatchUp() {
        const auto Start = Clock::now();
        while (!BoardHoldsTheWindow() && Clock::now() - Start < 10s)
            QApplication::processEvents(QEventLoop::AllEvents, 2);
        return std::chrono::duration<double>(Clock::now() - Start).count();
    }

    // Messages obeyed that the program never sent whole.
    std::size_t BadMessages() {
        std::array<std::set<Record>, 3> Valid;
        for (std::size_t I = 0; I < 3; ++I)
            for (const auto& [Position, R] : Records[I])
                Valid[I].insert(R);
        return Reader.Use([&](const board::TBoard&, const auto& Events) {
            std::size_t Bad = 0;
            for (const board::TBoardEvent& E : Events) {
                if (const auto* W = std::get_if<board::TWriteEvent>(&E))
                    Bad += (W->Address == board::ProgramAddress &&
                            W->Words.size() != DspProgram.size()) ||
                           (W->Address == board::CoeffBlockAddress && W->Words.size() != 5);
                if (const auto* B = std::get_if<board::TBandEvent>(&E)) {
                    const std::size_t I = B->Offset / 8;
                    Bad += I > 2 || !Valid[I].count(AsRecord(B->Coeffs));
                }
            }
            return Bad;
        });
    }
};

// The port dialog answered with OK, without the tests' GoogleTest helpers.
void ClickOkWhenTheDialogShows() {
    QTimer::singleShot(50, [] {
        QWidget* Dialog = QApplication::activeModalWidget();
        if (auto* Ok = Dialog ? Dialog->findChild<QPushButton*>("btOK") : nullptr)
            Ok->click();
        else
            ClickOkWhenTheDialogShows();
    });
}

} // namespace

int main(int Argc, char** Argv) {
    int Seconds = 120;
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::string(Argv[I]) == "--seconds")
            Seconds = std::atoi(Argv[I + 1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "tonvale.serial.info=false;tonvale.serial.warning=false");
    QApplication App(Argc, Argv);
    tonvale::testing::UseScratchSettings(); // the port it answers is not remembered for the user
    tonvale::testing::UseScratchRuntime();  // nor does its window meet the user's
    testing::PtyPair Line;
    const testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    PausingReader Reader(Line);
    ClickOkWhenTheDialogShows();
    TfrmMain Window;
    Window.show();
    TSoak Soak{Window, Reader};
    int Stalls = 0;
    QObject::connect(&Window, &QWidget::windowTitleChanged,
                     [&](const QString& Title) { Stalls += Title.endsWith("not taking data"); });
    std::mt19937 Random(20261222);

    std::printf("3 s pauses of the reader, seconds until the board holds the window:\n");
    for (int Round = 0; Round < 3; ++Round) {
        Window.btMove->click(); // the sweep runs into the pause
        Soak.Run(500ms);
        Reader.Pause(true);
        Soak.Run(2500ms);
        Window.btMove->click();
        Soak.Run(500ms);
        Reader.Pause(false);
        std::printf("  sweep, then Stop:        %.3f\n", Soak.SecondsToCatchUp());

        Reader.Pause(true);
        for (int Move = 0; Move < 30; ++Move) {
            Window.tbEQ1->setValue(
                std::uniform_int_distribution(TopPosition, BottomPosition)(Random));
            if (Move % 10 == 0)
                Window.btMute->click();
            Soak.Run(100ms);
        }
        Reader.Pause(false);
        std::printf("  slider moves and Mute:   %.3f\n", Soak.SecondsToCatchUp());
    }

    std::printf("random pauses for %d s, sweep on, Reset every 250 ms, Mute now and then\n",
                Seconds);
    Window.btMove->click();
    const auto End = Clock::now() + std::chrono::seconds(Seconds);
    auto NextPause = Clock::now() + 1s;
    auto NextMute = Clock::now() + 2s;
    while (Clock::now() < End) {
        Soak.Run(250ms);
        Window.btReset->click();
        if (Clock::now() > NextMute) {
            Window.btMute->click();
            NextMute = Clock::now() +
                       std::chrono::milliseconds(std::uniform_int_distribution(500, 5000)(Random));
        }
        if (Clock::now() > NextPause) {
            Reader.Pause(true);
            Soak.Run(std::chrono::milliseconds(std::uniform_int_distribution(100, 3000)(Random)));
            Reader.Pause(false);
            NextPause = Clock::now() +
                        std::chrono::milliseconds(std::uniform_int_distribution(200, 4000)(Random));
        }
    }
    Window.btMove->click();
    const double CatchUp = Soak.SecondsToCatchUp();
    const std::size_t Bad = Soak.BadMessages();
    std::printf("  stalls: %d; caught up after the run: %.3f s; messages obeyed that lost a "
                "piece: %zu\n",
                Stalls, CatchUp, Bad);
    return Bad == 0 && CatchUp < 10 ? 0 : 1;
}
