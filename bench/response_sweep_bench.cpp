// What the response window costs while the sweep runs. The real main window
// (Qt's offscreen platform) on a pseudo-terminal read at the line's rate
// (11,520 B/s) runs a fixed number of sweep ticks with the response window
// closed, then as many with it open, in interleaved pairs; each run's CPU
// time of the GUI thread, and the ratio of open to closed. After every open
// run the window's peak must be the one a fresh dense search of the same
// records finds, and its curve the records' own response. Fails when the
// ratio exceeds the goal or the window's figures disagree.
//
// Usage: tonvale_response_bench [--ticks N] [--pairs N]

#include "dsp/response.h"
#include "dsp/response_peak.h"
#include "line_reader.h"
#include "support/pty_pair.h"
#include "support/scratch_settings.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/response/response_window.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/tuning_model.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace tonvale;

constexpr double LineRate = 11520; // bytes a second at 115200 baud, 8N1
constexpr double Goal = 1.2;

double ThreadCpuMs() {
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) * 1e3 + double(Now.tv_nsec) / 1e6;
}

void Settle(int Ms) {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct TRun {
    double CpuMs = 0;
    double WallMs = 0;
};

// Ticks sweep ticks from Move It ! to Stop, and what they cost the GUI thread.
TRun Sweep(TfrmMain& Main, int Ticks) {
    int Seen = 0;
    const QMetaObject::Connection Counting = QObject::connect(Main.Timer1, &QTimer::timeout, [&] {
        if (++Seen == Ticks)
            Main.btMove->click();
    });
    QElapsedTimer Wall;
    const double Cpu = ThreadCpuMs();
    Wall.start();
    Main.btMove->click();
    while (Seen < Ticks)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Settle(50); // the last tick's repaint
    const TRun Run{ThreadCpuMs() - Cpu, double(Wall.elapsed())};
    QObject::disconnect(Counting);
    return Run;
}

// The window's figures against the records it shows: its peak against a
// fresh dense search, its curve against each point's own response.
bool FiguresAgree(const TResponseWindow& Window) {
    const TBandCoeffsSet& Coeffs = Window.Coeffs();
    const TResponsePeak Fresh = CascadePeak(Coeffs, 20.0, 20000.0);
    const TResponsePeak& Shown = Window.Peak();
    bool Agree = std::abs(Shown.Db - Fresh.Db) <= 1e-3;
    const TResponseCurve& Curve = Window.Curve();
    for (std::size_t I = 0; I < Curve.Frequencies.size(); ++I)
        Agree =
            Agree && std::abs(Curve.Cascade[I] - CascadeDb(Coeffs, Curve.Frequencies[I])) <= 1e-9;
    if (!Agree)
        std::printf("the window shows a peak of %.4f dB at %.1f Hz, a fresh search %.4f dB at "
                    "%.1f Hz, or its curve is off\n",
                    Shown.Db, Shown.Hz, Fresh.Db, Fresh.Hz);
    return Agree;
}

// What one change of all three bands costs a response window of its own,
// apart from the program and its line: its figures, and its figures with
// the repaint that follows.
void PrintChangeCosts() {
    QWidget Main;
    TTuningModel Tuning;
    TCompareSlots Compare(Tuning, nullptr);
    TResponseWindow Window(Main, Tuning, Compare);
    Main.show();
    Window.ShowBesideMain();
    Settle(100);
    constexpr int Changes = 500;
    for (const bool Paint : {false, true}) {
        const double Cpu = ThreadCpuMs();
        for (int I = 0; I < Changes; ++I) {
            for (std::size_t Band = 0; Band < 3; ++Band)
                Tuning.SetTenths(Band, (I * int(3 + 2 * Band)) % 241 - 120);
            Window.Peak();
            if (Paint)
                QApplication::processEvents();
        }
        std::printf("one change of all three bands in the window, %s: %.3f ms CPU\n",
                    Paint ? "its figures and repaint" : "its figures",
                    (ThreadCpuMs() - Cpu) / Changes);
    }
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int Ticks = 700;
    int Pairs = 3;
    for (int I = 1; I + 1 < argc; I += 2) {
        if (std::strcmp(argv[I], "--ticks") == 0)
            Ticks = std::atoi(argv[I + 1]);
        else if (std::strcmp(argv[I], "--pairs") == 0)
            Pairs = std::atoi(argv[I + 1]);
        else
            Ticks = 0;
    }
    if (Ticks <= 0 || Pairs <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: tonvale_response_bench [--ticks N] [--pairs N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    tonvale::testing::UseScratchSettings();
    tonvale::testing::UseScratchRuntime();
    tonvale::testing::PtyPair Line;
    qputenv("TONVALE_COM1", QByteArray::fromStdString(Line.SlavePath()));
    bench::LineReader Reader(Line.Master(), LineRate);

    TStartOptions Start;
    Start.Port = 1;
    TfrmMain Main(Start);
    Main.show();
    Settle(300); // the start-up on the line
    // Once open and closed, so that no run pays for the window's first show.
    Main.acShowResponse->trigger();
    Settle(100);
    Main.ResponseWindow().close();
    Settle(100);

    std::printf("%d sweep ticks a run, %d pairs, at %.0f B/s; CPU time of the GUI thread\n\n",
                Ticks, Pairs, LineRate);
    std::vector<double> Ratios;
    bool Agree = true;
    for (int P = 1; P <= Pairs; ++P) {
        const TRun Closed = Sweep(Main, Ticks);
        Main.acShowResponse->trigger();
        Settle(100);
        const TRun Open = Sweep(Main, Ticks);
        Agree = FiguresAgree(Main.ResponseWindow()) && Agree;
        Main.ResponseWindow().close();
        Settle(100);
        Ratios.push_back(Open.CpuMs / Closed.CpuMs);
        std::printf("pair %d: closed %.0f ms CPU (%.1f ticks/s), open %.0f ms CPU (%.1f ticks/s): "
                    "%.2fx\n",
                    P, Closed.CpuMs, 1000.0 * Ticks / Closed.WallMs, Open.CpuMs,
                    1000.0 * Ticks / Open.WallMs, Ratios.back());
    }
    std::printf("\n");
    PrintChangeCosts();
    const double Ratio = Median(Ratios);
    std::printf("\nresponse window open during the sweep: %.2fx the CPU of the window closed "
                "(median of %d pairs; goal %.1fx)\n",
                Ratio, Pairs, Goal);
    std::printf("the window's peak and curve agree with a fresh computation: %s\n",
                Agree ? "yes" : "NO");
    std::printf("decoder errors at the reader: %zu\n", Reader.Errors());
    return Ratio <= Goal && Agree && Reader.Errors() == 0 ? 0 : 1;
}
