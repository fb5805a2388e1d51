// The program on a serial line that is read at exactly its rate. The real
// main window (Qt's offscreen platform) opens COM1, a pseudo-terminal whose
// other end a reader thread takes at a fixed number of bytes a second, as a
// UART puts them on the wire, and decodes with the virtual board. Keys come
// from another thread at chosen times, as a user's keys do, while the GUI
// thread is busy. Measured:
//
// - the start-up stream at the reader against its line time;
// - an idle slider key to the first byte of its update at the reader;
// - an A/B switch (Ctrl+B, three bands changed) to its last band at the
//   reader;
// - the sweep: line utilisation, sweep ticks a second;
// - Stop key to the last sweep frame at the reader, Mute key during the sweep
//   to its frame at the reader, and key to caption change;
// - the longest single wait of the GUI thread in one write;
// - with --response, the same with the response window open, and its paints.
//
// Usage: tonvale_line_bench [--rate BYTES_PER_SECOND] [--cycles N] [--sweep SECONDS]
//                           [--mutes N] [--response]
// The port always opens at 115200 baud (11,520 B/s); a lower --rate is a
// reader slower than its line.

#include "device/fpga_com_base.h"
#include "device/platform/line_pacer.h"
#include "device/platform/serial_platform.h"
#include "line_reader.h"
#include "port_dialog_answer.h"
#include "support/pty_pair.h"
#include "support/scratch_settings.h"
#include "ui/main_window/tonvale_main.h"
#include "ui/response/response_window.h"
#include "ui/tuning/compare_actions.h"
#include "ui/tuning/compare_slots.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using namespace tonvale;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Ms = std::chrono::duration<double, std::milli>;
using Seconds = std::chrono::duration<double>;
using bench::LineReader;

// Bytes per second at 115200 baud, 8N1: 11,520.
const double LineRate = platform::LineBytesPerSecond({.BaudRate = DefaultBaudRate});

double MsBetween(TimePoint From, TimePoint To) {
    return Ms(To - From).count();
}

// ---- The GUI thread's time in writes --------------------------------------

// The system's serial backend with a stopwatch on every write.
class TimedBackend final : public platform::SerialBackend {
public:
    struct WriteTime {
        TimePoint Start;
        Clock::duration Took;
    };

    TimedBackend() { platform::SelectBackend(this); }
    ~TimedBackend() override { platform::SelectBackend(nullptr); }
    TimedBackend(const TimedBackend&) = delete;
    TimedBackend& operator=(const TimedBackend&) = delete;

    std::vector<WriteTime> Writes;

    std::optional<std::string> ResolvePort(const std::string& Name) override {
        return FInner.ResolvePort(Name);
    }
    platform::PortHandle OpenDevice(const std::string& Device) override {
        const platform::PortHandle Port = FInner.OpenDevice(Device);
        if (Port == platform::InvalidPortHandle)
            Passed(false);
        return Port;
    }
    bool GetLineSettings(platform::PortHandle Port, platform::LineSettings& Settings) override {
        return Passed(FInner.GetLineSettings(Port, Settings));
    }
    bool SetLineSettings(platform::PortHandle Port,
                         const platform::LineSettings& Settings) override {
        return Passed(FInner.SetLineSettings(Port, Settings));
    }
    bool WritePort(platform::PortHandle Port, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        const TimePoint Start = Clock::now();
        const bool Done = FInner.WritePort(Port, Data, Count, Written);
        Writes.push_back({Start, Clock::now() - Start});
        return Passed(Done);
    }
    bool QueryInput(platform::PortHandle Port, std::size_t& Waiting) override {
        return Passed(FInner.QueryInput(Port, Waiting));
    }
    bool ReadPort(platform::PortHandle Port, char* Buffer, std::size_t Count,
                  std::size_t& Read) override {
        return Passed(FInner.ReadPort(Port, Buffer, Count, Read));
    }
    bool ClosePort(platform::PortHandle Port) override { return Passed(FInner.ClosePort(Port)); }
    bool PortGone(platform::PortHandle Port) override { return FInner.PortGone(Port); }
    std::string DescribeDevice(const std::string& Device) override {
        return FInner.DescribeDevice(Device);
    }

private:
    bool Passed(bool Ok) { return Ok || Fail(FInner.LastError()); }

    platform::SerialBackend& FInner = platform::SystemBackend();
};

// ---- The user -------------------------------------------------------------

// A key press and release that arrive at a given time, from outside the GUI
// thread, as from the window system while the program is busy.
struct KeyPress {
    QWidget* Target;
    Qt::Key Key;
    TimePoint At;
    TimePoint Posted{};
    // A shortcut's action, which a key posted to a widget would not reach:
    // triggered through the event queue as the key would be.
    QAction* Shortcut = nullptr;
};

// Posts every key at its time; Join before reading the times back.
class KeyPlayer {
public:
    explicit KeyPlayer(std::vector<KeyPress>& Keys)
        : FThread([&Keys] {
              for (KeyPress& K : Keys) {
                  std::this_thread::sleep_until(K.At);
                  K.Posted = Clock::now();
                  if (K.Shortcut != nullptr) {
                      QMetaObject::invokeMethod(K.Shortcut, &QAction::trigger,
                                                Qt::QueuedConnection);
                      continue;
                  }
                  QCoreApplication::postEvent(
                      K.Target, new QKeyEvent(QEvent::KeyPress, K.Key, Qt::NoModifier));
                  QCoreApplication::postEvent(
                      K.Target, new QKeyEvent(QEvent::KeyRelease, K.Key, Qt::NoModifier));
              }
          }) {}
    ~KeyPlayer() { Join(); }
    KeyPlayer(const KeyPlayer&) = delete;
    KeyPlayer& operator=(const KeyPlayer&) = delete;
    void Join() {
        if (FThread.joinable())
            FThread.join();
    }

private:
    std::thread FThread;
};

// When a button was painted with each new caption: what the user sees.
class CaptionWatch : public QObject {
public:
    explicit CaptionWatch(QPushButton& Button) : FButton(Button) {
        Button.installEventFilter(this);
    }

    // The first time after From that the button showed Caption.
    std::optional<TimePoint> Shown(const QString& Caption, TimePoint From) const {
        for (const auto& [At, Text] : FSeen)
            if (At >= From && Text == Caption)
                return At;
        return std::nullopt;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == &FButton && Event->type() == QEvent::Paint &&
            (FSeen.empty() || FSeen.back().second != FButton.text()))
            FSeen.emplace_back(Clock::now(), FButton.text());
        return false;
    }

private:
    QPushButton& FButton;
    std::vector<std::pair<TimePoint, QString>> FSeen;
};

// Every tick of a timer, from its timer event to the end of the handlers of
// its timeout: how long one tick holds the GUI thread.
class TickWatch : public QObject {
public:
    struct Tick {
        TimePoint Start;
        TimePoint End;
    };

    explicit TickWatch(QTimer& Timer) : FTimer(Timer) {
        Timer.installEventFilter(this);
        // Connected after the window's own handler, so it runs after it.
        QObject::connect(&Timer, &QTimer::timeout, this, [this] {
            Ticks.push_back({FStart, Clock::now()});
        });
    }

    std::vector<Tick> Ticks;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == &FTimer && Event->type() == QEvent::Timer)
            FStart = Clock::now();
        return false;
    }

private:
    QTimer& FTimer;
    TimePoint FStart{};
};

// Every paint of a widget, timed: the filter delivers the paint itself, within
// the repaint that sent it, and keeps the original from being delivered again.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& Widget) { Widget.installEventFilter(this); }

    int Paints = 0;
    Clock::duration Total{};
    Clock::duration Longest{};

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Paint || FInside)
            return false;
        FInside = true;
        const TimePoint Start = Clock::now();
        QCoreApplication::sendEvent(Watched, Event);
        const Clock::duration Took = Clock::now() - Start;
        FInside = false;
        ++Paints;
        Total += Took;
        Longest = std::max(Longest, Took);
        return true;
    }

private:
    bool FInside = false;
};

// Runs the event loop until Done or the time is up; false on time-out.
bool RunUntil(const std::function<bool()>& Done, Clock::duration Limit) {
    const TimePoint Deadline = Clock::now() + Limit;
    while (!Done()) {
        if (Clock::now() >= Deadline)
            return false;
        QEventLoop Loop;
        QTimer::singleShot(2, &Loop, &QEventLoop::quit);
        Loop.exec();
    }
    return true;
}

void RunFor(Clock::duration Time) {
    const TimePoint End = Clock::now() + Time;
    RunUntil([End] { return Clock::now() >= End; }, Time + 1s);
}

// ---- Figures --------------------------------------------------------------

struct Stats {
    std::vector<double> Values;

    void Add(double V) { Values.push_back(V); }
    // Nearest rank.
    double Percentile(double P) const {
        if (Values.empty())
            return NAN;
        std::vector<double> Sorted = Values;
        std::sort(Sorted.begin(), Sorted.end());
        const auto Rank = static_cast<std::size_t>(std::ceil(P / 100.0 * Sorted.size()));
        return Sorted[std::clamp<std::size_t>(Rank, 1, Sorted.size()) - 1];
    }
    double Max() const {
        return Values.empty() ? NAN : *std::max_element(Values.begin(), Values.end());
    }
};

void PrintStats(const char* What, const Stats& S, const char* Unit = "ms") {
    std::printf("  %-46s median %7.2f  p95 %7.2f  max %7.2f %s  (n=%zu)\n", What, S.Percentile(50),
                S.Percentile(95), S.Max(), Unit, S.Values.size());
}

struct Options {
    double Rate = LineRate;
    int Cycles = 20;
    double Sweep = 2.0; // s
    int Mutes = 3;      // per sweep
    int SliderKeys = 20;
    bool Response = false; // the response window open throughout
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options O;
    for (int I = 1; I < argc; I += 2) {
        const std::string Name = argv[I];
        if (Name == "--response") {
            O.Response = true;
            --I; // takes no value
            continue;
        }
        if (I + 1 >= argc)
            return std::nullopt;
        const double Value = std::atof(argv[I + 1]);
        if (Name == "--rate" && Value > 0)
            O.Rate = Value;
        else if (Name == "--cycles" && Value >= 1)
            O.Cycles = static_cast<int>(Value);
        else if (Name == "--sweep" && Value >= 0.5)
            O.Sweep = Value;
        else if (Name == "--mutes" && Value >= 0)
            O.Mutes = static_cast<int>(Value);
        else
            return std::nullopt;
    }
    return O;
}

using TimeSpan = std::pair<TimePoint, TimePoint>;

// The longest single write and the share of the time in writes, over writes
// that started within Spans.
void PrintWrites(const char* What, const TimedBackend& Timed, const std::vector<TimeSpan>& Spans) {
    Clock::duration Longest{};
    Clock::duration InWrites{};
    Clock::duration Total{};
    for (const auto& [From, To] : Spans) {
        Total += To - From;
        for (const auto& W : Timed.Writes) {
            if (W.Start < From || W.Start >= To)
                continue;
            Longest = std::max(Longest, W.Took);
            InWrites += W.Took;
        }
    }
    std::printf("  %-46s longest %6.1f ms; %.0f %% of the time in writes\n", What,
                Ms(Longest).count(), 100.0 * Seconds(InWrites).count() / Seconds(Total).count());
}

// What the parts of one run share.
struct Bench {
    const Options& O;
    LineReader& Reader;
    TimedBackend& Timed;
    std::mt19937 Random{9};
};

// Creates the window with the port dialog answered and waits for the whole
// set-up stream at the reader; nullptr when that fails.
std::unique_ptr<TfrmMain> StartUp(Bench& B) {
    std::unique_ptr<TfrmMain> Window;
    const TimePoint Created = Clock::now();
    {
        const PortDialogAnswer Answer;
        Window = std::make_unique<TfrmMain>();
    }
    const TimePoint Done = Clock::now();
    Window->show();
    if (!QTest::qWaitForWindowExposed(Window.get())) {
        std::fprintf(stderr, "the window was never shown\n");
        return nullptr;
    }
    if (!RunUntil([&] { return B.Reader.Bands() >= 3; }, 10s)) {
        std::fprintf(stderr, "the start-up never reached the reader (%zu bytes)\n",
                     B.Reader.Total());
        return nullptr;
    }
    const std::size_t Bytes = B.Reader.Total();
    std::printf("Start-up\n");
    std::printf("  %zu bytes, line time %.1f ms at the reader's rate; first to last byte %.1f ms\n",
                Bytes, 1000.0 * static_cast<double>(Bytes) / B.O.Rate,
                MsBetween(*B.Reader.ArrivalOf(0), B.Reader.LastArrival()));
    PrintWrites("GUI thread in one write during start-up", B.Timed, {{Created, Done}});
    return Window;
}

// Slider keys with nothing else on the line: key to the first byte.
void IdleSliderKeys(Bench& B, TfrmMain& Window) {
    Stats KeyToByte;
    for (int I = 0; I < B.O.SliderKeys; ++I) {
        RunFor(50ms);
        const std::size_t Before = B.Reader.Total();
        const std::size_t Bands = B.Reader.Bands();
        std::vector<KeyPress> Keys{
            {Window.tbEQ1, I % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp,
             Clock::now() + 5ms + std::chrono::microseconds(B.Random() % 5000)}};
        KeyPlayer Player(Keys);
        RunUntil([&] { return B.Reader.Bands() >= Bands + 3; }, 5s);
        Player.Join();
        if (const auto First = B.Reader.ArrivalOf(Before))
            KeyToByte.Add(MsBetween(Keys[0].Posted, *First));
    }
    std::printf("\nIdle\n");
    PrintStats("slider key to its first byte at the reader", KeyToByte);
}

// Ctrl+B between two settings that differ in every band: three band updates,
// key to the last band at the reader.
void Switches(Bench& B, TfrmMain& Window) {
    Stats KeyToLast;
    Window.Compare->SetState({ESlot::A, TBandTenths{60, -60, 45}});
    for (int I = 0; I < B.O.SliderKeys; ++I) {
        RunFor(50ms);
        const std::size_t Bands = B.Reader.Bands();
        std::vector<KeyPress> Keys{
            {&Window,
             Qt::Key_B,
             Clock::now() + 5ms + std::chrono::microseconds(B.Random() % 5000),
             {},
             Window.CompareActions->acCompare}};
        KeyPlayer Player(Keys);
        RunUntil([&] { return B.Reader.Bands() >= Bands + 9; }, 5s);
        Player.Join();
        const std::vector<TimePoint> Times = B.Reader.BandTimes();
        if (Times.size() >= Bands + 9)
            KeyToLast.Add(MsBetween(Keys[0].Posted, Times[Bands + 8]));
    }
    std::printf("\nCompare A/B\n");
    PrintStats("switch key to its last band at the reader (three band updates)", KeyToLast);
}

struct SweepFigures {
    Stats Utilisation;
    Stats LongestIdle;
    Stats TicksPerSecond;
    Stats LongestTick;
    Stats StopToLast;
    Stats MuteToFrame;
    Stats KeyToCaption;
    std::vector<TimeSpan> Sweeps; // Move It! key to Stop key
};

// What the user sees and what the GUI thread does during the sweeps.
struct Watches {
    CaptionWatch Mute;
    CaptionWatch Move;
    TickWatch Ticks;
};

// Move It!, Mute pressed during the sweep, Stop; then the line drains.
// Returns the keys as posted.
std::vector<KeyPress> PlaySweep(Bench& B, TfrmMain& Window) {
    const TimePoint Start = Clock::now() + 20ms;
    const auto Sweep = std::chrono::duration_cast<Clock::duration>(Seconds(B.O.Sweep));
    const auto Jitter = [&B] { return std::chrono::microseconds(B.Random() % 30000); };
    std::vector<KeyPress> Keys{{Window.btMove, Qt::Key_Space, Start}};
    for (int M = 0; M < B.O.Mutes; ++M)
        Keys.push_back({Window.btMute, Qt::Key_Space,
                        Start + 400ms + (Sweep - 400ms) * M / B.O.Mutes + Jitter()});
    Keys.push_back({Window.btMove, Qt::Key_Space, Start + Sweep + Jitter()});
    KeyPlayer Player(Keys);
    RunUntil([&] { return Clock::now() >= Keys.back().At + 10ms; }, Sweep + 10s);
    Player.Join();
    // Until the line has been quiet for half a second.
    const TimePoint Stop = Keys.back().Posted;
    RunUntil([&] { return Clock::now() - std::max(B.Reader.LastArrival(), Stop) > 500ms; }, 60s);
    return Keys;
}

void MeasureSweep(Bench& B, TfrmMain& Window, const Watches& Watch, SweepFigures& F) {
    const std::size_t MutesBefore = B.Reader.MuteTimes().size();
    QString MuteCaption = Window.btMute->text();
    const std::vector<KeyPress> Keys = PlaySweep(B, Window);
    const TimePoint Stop = Keys.back().Posted;

    const std::vector<TimePoint> Bands = B.Reader.BandTimes();
    if (!Bands.empty() && Bands.back() > Stop)
        F.StopToLast.Add(MsBetween(Stop, Bands.back()));
    if (const auto Shown = Watch.Move.Shown("Move It !", Stop))
        F.KeyToCaption.Add(MsBetween(Stop, *Shown));
    const std::vector<TimePoint> Mutes = B.Reader.MuteTimes();
    for (std::size_t M = 0; M + 2 < Keys.size(); ++M) {
        const KeyPress& Key = Keys[M + 1];
        if (MutesBefore + M < Mutes.size())
            F.MuteToFrame.Add(MsBetween(Key.Posted, Mutes[MutesBefore + M]));
        MuteCaption = MuteCaption == "Mute" ? "Unmute" : "Mute";
        if (const auto Shown = Watch.Mute.Shown(MuteCaption, Key.Posted))
            F.KeyToCaption.Add(MsBetween(Key.Posted, *Shown));
    }

    // The line and the GUI thread while the sweep runs, from its first tick.
    const TimePoint From = Keys.front().Posted + 100ms;
    const double Time = Seconds(Stop - From).count();
    F.Utilisation.Add(100.0 * static_cast<double>(B.Reader.BytesBetween(From, Stop)) /
                      (B.O.Rate * Time));
    F.LongestIdle.Add(Ms(B.Reader.LongestIdle(From, Stop)).count());
    std::size_t Ticks = 0;
    Clock::duration Longest{};
    for (const TickWatch::Tick& T : Watch.Ticks.Ticks) {
        if (T.Start < From || T.Start >= Stop)
            continue;
        ++Ticks;
        Longest = std::max(Longest, T.End - T.Start);
    }
    F.TicksPerSecond.Add(static_cast<double>(Ticks) / Time);
    F.LongestTick.Add(Ms(Longest).count());
    F.Sweeps.emplace_back(Keys.front().Posted, Stop);
}

void Sweeps(Bench& B, TfrmMain& Window) {
    const Watches Watch{CaptionWatch(*Window.btMute), CaptionWatch(*Window.btMove),
                        TickWatch(*Window.Timer1)};
    SweepFigures F;
    for (int Cycle = 0; Cycle < B.O.Cycles; ++Cycle)
        MeasureSweep(B, Window, Watch, F);
    std::printf("\nSweep (%d runs of %.1f s, Mute pressed %d times in each)\n", B.O.Cycles,
                B.O.Sweep, B.O.Mutes);
    PrintStats("line utilisation", F.Utilisation, "%");
    PrintStats("longest stretch of the line without data", F.LongestIdle);
    PrintStats("sweep ticks a second", F.TicksPerSecond, "/s");
    PrintStats("longest tick (GUI thread busy in one go)", F.LongestTick);
    PrintStats("Stop key to the last sweep frame at the reader", F.StopToLast);
    PrintStats("Mute key to its frame at the reader", F.MuteToFrame);
    PrintStats("Mute or Stop key to the new caption shown", F.KeyToCaption);
    PrintWrites("GUI thread in one write during the sweep", B.Timed, F.Sweeps);
}

int Run(const Options& O) {
    testing::PtyPair Line;
    const testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    TimedBackend Timed;
    LineReader Reader(Line.Master(), O.Rate);
    Bench B{O, Reader, Timed};
    std::printf("Line: COM1 at 115200 baud 8N1 (%.0f B/s); the reader takes %.0f B/s\n\n", LineRate,
                O.Rate);
    std::unique_ptr<TfrmMain> Window = StartUp(B);
    if (!Window)
        return 1;
    std::optional<PaintWatch> ResponsePaints;
    if (O.Response) {
        Window->acShowResponse->trigger();
        if (!QTest::qWaitForWindowExposed(&Window->ResponseWindow())) {
            std::fprintf(stderr, "the response window was never shown\n");
            return 1;
        }
        RunFor(100ms);
        ResponsePaints.emplace(Window->ResponseWindow());
    }
    IdleSliderKeys(B, *Window);
    Switches(B, *Window);
    Sweeps(B, *Window);
    if (ResponsePaints) {
        std::printf("\nResponse window open\n");
        std::printf("  %d paints, %.2f ms each on average, longest %.2f ms\n",
                    ResponsePaints->Paints,
                    Ms(ResponsePaints->Total).count() / std::max(ResponsePaints->Paints, 1),
                    Ms(ResponsePaints->Longest).count());
    }
    std::printf("\nDecoder errors at the reader: %zu\n", Reader.Errors());
    return Reader.Errors() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> O = ParseOptions(argc, argv);
    if (!O) {
        std::fprintf(stderr,
                     "usage: %s [--rate BYTES_PER_SECOND] [--cycles N] [--sweep SECONDS] "
                     "[--mutes N] [--response]\n",
                     argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    tonvale::testing::UseScratchSettings(); // the port it answers is not remembered for the user
    tonvale::testing::UseScratchRuntime();  // nor does its window meet the user's
    return Run(*O);
}
