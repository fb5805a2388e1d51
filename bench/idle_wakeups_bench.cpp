// What an idle program costs the machine, beside a trivial Qt window in the
// same run. Two child processes start together: the real main window on
// COM1, a pseudo-terminal whose far end this process holds and drains, and a
// window with one label and nothing else. Each counts its own voluntary
// context switches (every wake-up of any of its threads) and its CPU time
// over the same phases:
//
// - idle: after start-up, once a new window's placement is over;
// - after a sweep: the program's sweep ran for two seconds and was stopped.
//
// At the end of each phase each also reports its memory: resident, and of
// that its private (anonymous) part and the pages of mapped files (the
// libraries, which a second Qt program shares); the program's against the
// trivial window's.
//
// Usage: tonvale_idle_bench [--seconds N]   (30 per phase by default)
// Exits with 1 when the program wakes more than 5 times a second in a phase,
// or its resident memory exceeds 1.15 times the trivial window's.

#include "port_dialog_answer.h"
#include "support/pty_pair.h"
#include "support/scratch_settings.h"
#include "ui/main_window/tonvale_main.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tonvale;
using namespace std::chrono_literals;

constexpr double MaxWakeUpsPerSecond = 5.0;
constexpr double MemoryGoal = 1.15; // times the trivial window's
// A new window's placement looks for its frame for two seconds after the show.
constexpr auto Settle = 2500ms;
constexpr auto SweepTime = 2s;

const char* const Phases[] = {"idle", "after a sweep"};

// ---- In a child ------------------------------------------------------------

void RunEventLoopFor(std::chrono::milliseconds Time) {
    QEventLoop Loop;
    QTimer::singleShot(Time, &Loop, &QEventLoop::quit);
    Loop.exec();
}

double CpuSeconds(const rusage& Usage) {
    const auto Seconds = [](const timeval& T) { return T.tv_sec + T.tv_usec / 1e6; };
    return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
}

// A "Name:  N kB" line of /proc/self/status, in kB; 0 without one.
long StatusKb(const char* Name) {
    std::FILE* Status = std::fopen("/proc/self/status", "r");
    if (Status == nullptr)
        return 0;
    char Line[256];
    long Kb = 0;
    const std::size_t Length = std::strlen(Name);
    while (std::fgets(Line, sizeof Line, Status) != nullptr)
        if (std::strncmp(Line, Name, Length) == 0 && Line[Length] == ':')
            Kb = std::strtol(Line + Length + 1, nullptr, 10);
    std::fclose(Status);
    return Kb;
}

// One line for the parent: "<phase index> <wake-ups> <CPU seconds>
// <resident kB> <anonymous kB> <file kB>".
void MeasurePhase(int Phase, std::chrono::seconds Time) {
    rusage Before{};
    ::getrusage(RUSAGE_SELF, &Before);
    RunEventLoopFor(Time);
    rusage After{};
    ::getrusage(RUSAGE_SELF, &After);
    std::printf("%d %ld %.4f %ld %ld %ld\n", Phase, After.ru_nvcsw - Before.ru_nvcsw,
                CpuSeconds(After) - CpuSeconds(Before), StatusKb("VmRSS"), StatusKb("RssAnon"),
                StatusKb("RssFile"));
    std::fflush(stdout);
}

int RunProgram(std::chrono::seconds Time) {
    std::unique_ptr<TfrmMain> Window;
    {
        const PortDialogAnswer Answer;
        Window = std::make_unique<TfrmMain>();
    }
    Window->show();
    RunEventLoopFor(Settle);
    MeasurePhase(0, Time);
    Window->btMove->click();
    RunEventLoopFor(SweepTime);
    Window->btMove->click();
    RunEventLoopFor(500ms);
    MeasurePhase(1, Time);
    return 0;
}

int RunTrivialWindow(std::chrono::seconds Time) {
    QLabel Window(QStringLiteral("A trivial Qt window"));
    Window.resize(365, 245);
    Window.show();
    RunEventLoopFor(Settle);
    MeasurePhase(0, Time);
    RunEventLoopFor(SweepTime + 500ms);
    MeasurePhase(1, Time);
    return 0;
}

// ---- In the parent ---------------------------------------------------------

struct Child {
    pid_t Pid = -1;
    int Output = -1;
    std::string Read;
};

bool Spawn(Child& C, const char* Mode, int Seconds) {
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        return false;
    C.Pid = ::fork();
    if (C.Pid == 0) {
        ::dup2(Pipe[1], STDOUT_FILENO);
        ::close(Pipe[0]);
        ::close(Pipe[1]);
        const std::string Time = std::to_string(Seconds);
        ::execl("/proc/self/exe", "tonvale_idle_bench", "--child", Mode, Time.c_str(), nullptr);
        std::perror("exec");
        std::_Exit(127);
    }
    ::close(Pipe[1]);
    C.Output = Pipe[0];
    return C.Pid > 0;
}

// Reads both children to their end, draining the line meanwhile so that the
// program's writes never wait for a full terminal.
void Collect(std::array<Child, 2>& Children, int Line) {
    std::vector<pollfd> Waits{{Line, POLLIN, 0}};
    for (const Child& C : Children)
        Waits.push_back({C.Output, POLLIN, 0});
    int Open = static_cast<int>(Children.size());
    char Buffer[4096];
    while (Open > 0 && ::poll(Waits.data(), Waits.size(), -1) >= 0) {
        if (Waits[0].revents & POLLIN) [[maybe_unused]]
            const auto Drained = ::read(Line, Buffer, sizeof Buffer);
        for (std::size_t I = 0; I < Children.size(); ++I) {
            pollfd& W = Waits[I + 1];
            if (W.revents == 0)
                continue;
            const ssize_t N = ::read(W.fd, Buffer, sizeof Buffer);
            if (N > 0) {
                Children[I].Read.append(Buffer, static_cast<std::size_t>(N));
                continue;
            }
            ::close(W.fd);
            W.fd = -1;
            --Open;
        }
    }
    for (const Child& C : Children)
        ::waitpid(C.Pid, nullptr, 0);
}

struct Figures {
    long WakeUps = 0;
    double Cpu = 0;
    long ResidentKb = 0;
    long AnonymousKb = 0;
    long FileKb = 0;
};

std::map<int, Figures> ParseLines(const std::string& Text) {
    std::map<int, Figures> Result;
    int Phase = 0;
    Figures F;
    for (const char* At = Text.c_str();
         std::sscanf(At, "%d %ld %lf %ld %ld %ld", &Phase, &F.WakeUps, &F.Cpu, &F.ResidentKb,
                     &F.AnonymousKb, &F.FileKb) == 6;) {
        Result[Phase] = F;
        At = std::strchr(At, '\n');
        if (At == nullptr)
            break;
        ++At;
    }
    return Result;
}

// Each phase's memory, the program's beside the trivial window's and their
// ratios; whether the program's resident memory stayed within the goal.
bool PrintMemory(const std::map<int, Figures>& Program, const std::map<int, Figures>& Trivial) {
    const auto MiB = [](long Kb) { return Kb / 1024.0; };
    const auto Ratio = [](long Of, long To) { return To > 0 ? double(Of) / double(To) : 0.0; };
    std::printf("\n%-14s  %-32s  %-32s  %s\n", "memory (MiB)", "Tonvale resident (private, files)",
                "trivial Qt window", "ratio resident, private");
    bool Within = Program.size() == std::size(Phases) && Trivial.size() == std::size(Phases);
    for (int Phase = 0; Within && Phase < static_cast<int>(std::size(Phases)); ++Phase) {
        const Figures& P = Program.at(Phase);
        const Figures& T = Trivial.at(Phase);
        char Mine[64];
        char Theirs[64];
        std::snprintf(Mine, sizeof Mine, "%5.1f (%4.1f, %4.1f)", MiB(P.ResidentKb),
                      MiB(P.AnonymousKb), MiB(P.FileKb));
        std::snprintf(Theirs, sizeof Theirs, "%5.1f (%4.1f, %4.1f)", MiB(T.ResidentKb),
                      MiB(T.AnonymousKb), MiB(T.FileKb));
        const double Resident = Ratio(P.ResidentKb, T.ResidentKb);
        std::printf("%-14s  %-32s  %-32s  %.2fx, %.2fx\n", Phases[Phase], Mine, Theirs, Resident,
                    Ratio(P.AnonymousKb, T.AnonymousKb));
        Within = Within && Resident > 0 && Resident <= MemoryGoal;
    }
    std::printf("Resident memory within %.2fx the trivial window's: %s\n", MemoryGoal,
                Within ? "yes" : "NO");
    return Within;
}

int RunParent(int Seconds) {
    testing::PtyPair Line;
    const testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::array<Child, 2> Children; // the program, the trivial window
    if (!Spawn(Children[0], "program", Seconds) || !Spawn(Children[1], "window", Seconds)) {
        std::perror("tonvale_idle_bench: fork");
        return 1;
    }
    std::printf("Platform: %s; %d s a phase, both processes at once\n\n",
                qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                    ? "xcb"
                    : qgetenv("QT_QPA_PLATFORM").constData(),
                Seconds);
    std::fflush(stdout);
    Collect(Children, Line.Master());
    const auto Program = ParseLines(Children[0].Read);
    const auto Trivial = ParseLines(Children[1].Read);
    std::printf("%-14s  %-30s  %-30s\n", "", "Tonvale", "trivial Qt window");
    bool Quiet = Program.size() == std::size(Phases);
    for (int Phase = 0; Phase < static_cast<int>(std::size(Phases)); ++Phase) {
        const auto Cell = [&](const std::map<int, Figures>& Of) {
            const auto Found = Of.find(Phase);
            if (Found == Of.end())
                return std::string("no figures");
            char Text[64];
            std::snprintf(Text, sizeof Text, "%5.1f wake-ups/s, %.2f %% CPU",
                          Found->second.WakeUps / double(Seconds),
                          100.0 * Found->second.Cpu / Seconds);
            return std::string(Text);
        };
        std::printf("%-14s  %-30s  %-30s\n", Phases[Phase], Cell(Program).c_str(),
                    Cell(Trivial).c_str());
        const auto Found = Program.find(Phase);
        if (Found != Program.end() && Found->second.WakeUps / double(Seconds) > MaxWakeUpsPerSecond)
            Quiet = false;
    }
    if (!Quiet)
        std::printf("\nThe program woke more than %.0f times a second.\n", MaxWakeUpsPerSecond);
    return Quiet && PrintMemory(Program, Trivial) ? 0 : 1;
}

std::optional<int> PositiveNumber(const char* Text) {
    char* End = nullptr;
    const long Value = std::strtol(Text, &End, 10);
    if (End == Text || *End != '\0' || Value <= 0 || Value > 3600)
        return std::nullopt;
    return static_cast<int>(Value);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        const auto Seconds = PositiveNumber(argv[3]);
        if (!Seconds)
            return 2;
        QApplication App(argc, argv);
        tonvale::testing::UseScratchSettings(); // the port it answers is not remembered for the
                                                // user
        tonvale::testing::UseScratchRuntime();  // nor does its window meet the user's
        const std::chrono::seconds Time(*Seconds);
        return std::strcmp(argv[2], "program") == 0 ? RunProgram(Time) : RunTrivialWindow(Time);
    }
    std::optional<int> Seconds = 30;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0)
        Seconds = PositiveNumber(argv[2]);
    else if (argc != 1)
        Seconds.reset();
    if (!Seconds) {
        std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
        return 2;
    }
    return RunParent(*Seconds);
}
