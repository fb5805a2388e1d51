// What the program holds in memory after its start, beside a bare Qt
// program (one label, linked with Qt Widgets alone, built on its own). Both
// run as the user starts them, in turns: the real tonvale on COM1 (a
// pseudo-terminal whose far end this process drains), then the bare
// program, each read from /proc after it has settled and then ended. Each
// run gets a home, settings and runtime folder of its own.
//
// Resident memory counts the pages of the shared libraries, which a second
// Qt program shares; private memory (anonymous pages) is the process's own.
// Both are printed against the bare program's, and both judged.
//
// Usage: tonvale_memory_bench [--rounds N] [--seconds S]   (3 rounds, 4 s)
// Exits with 1 when the median of either ratio exceeds 1.15.

#include "support/pty_pair.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double Goal = 1.15;

struct TMemory {
    long ResidentKb = 0;
    long PrivateKb = 0; // anonymous
};

std::optional<TMemory> MemoryOf(pid_t Pid) {
    std::ifstream Rollup("/proc/" + std::to_string(Pid) + "/smaps_rollup");
    TMemory Memory;
    std::string Key;
    long Kb = 0;
    Rollup.ignore(4096, '\n'); // the range the figures sum over
    while (Rollup >> Key >> Kb) {
        if (Key == "Rss:")
            Memory.ResidentKb = Kb;
        else if (Key == "Anonymous:")
            Memory.PrivateKb = Kb;
        Rollup.ignore(256, '\n');
    }
    if (Memory.ResidentKb == 0)
        return std::nullopt;
    return Memory;
}

std::string ScratchFolder() {
    char Template[] = "/tmp/tonvale-memory-XXXXXX";
    const char* Made = ::mkdtemp(Template);
    return Made != nullptr ? Made : "";
}

// Starts Argv in folders of its own, drains Line meanwhile, reads its
// memory after Settle and ends it.
std::optional<TMemory> Measure(const std::vector<std::string>& Argv, int Line,
                               std::chrono::seconds Settle) {
    const std::string Home = ScratchFolder();
    if (Home.empty())
        return std::nullopt;
    const pid_t Pid = ::fork();
    if (Pid < 0)
        return std::nullopt;
    if (Pid == 0) {
        ::setenv("HOME", Home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Home + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", Home.c_str(), 1); // mkdtemp made it 0700
        std::vector<char*> Args;
        for (const std::string& Arg : Argv)
            Args.push_back(const_cast<char*>(Arg.c_str()));
        Args.push_back(nullptr);
        ::execv(Args[0], Args.data());
        std::perror("exec");
        ::_exit(127);
    }
    const auto End = std::chrono::steady_clock::now() + Settle;
    char Buffer[4096];
    while (std::chrono::steady_clock::now() < End) {
        pollfd Wait{Line, POLLIN, 0};
        if (::poll(&Wait, 1, 50) > 0 && (Wait.revents & POLLIN) != 0)
            (void)!::read(Line, Buffer, sizeof Buffer);
    }
    const std::optional<TMemory> Memory = MemoryOf(Pid);
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
    std::error_code Ignored;
    std::filesystem::remove_all(Home, Ignored);
    return Memory;
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 == 1 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

double MiB(long Kb) {
    return Kb / 1024.0;
}

std::optional<int> Number(const char* Text, int Most) {
    char* End = nullptr;
    const long Value = std::strtol(Text, &End, 10);
    if (End == Text || *End != '\0' || Value <= 0 || Value > Most)
        return std::nullopt;
    return static_cast<int>(Value);
}

} // namespace

int main(int argc, char** argv) {
    int Rounds = 3;
    int Seconds = 4;
    for (int I = 1; I < argc; I += 2) {
        const std::optional<int> Value = I + 1 < argc ? Number(argv[I + 1], 600) : std::nullopt;
        if (Value && std::strcmp(argv[I], "--rounds") == 0)
            Rounds = *Value;
        else if (Value && std::strcmp(argv[I], "--seconds") == 0)
            Seconds = *Value;
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    tonvale::testing::PtyPair Line;
    const tonvale::testing::ComEnvironment Ports{{1, Line.SlavePath()}};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Platform: %s; %d rounds, each process read %d s after its start\n\n",
                Platform != nullptr ? Platform : "xcb", Rounds, Seconds);
    std::printf("%-6s  %-26s  %-26s  %s\n", "round", "tonvale resident (private)",
                "bare Qt program", "ratio resident, private");
    std::vector<double> Resident, Private;
    for (int Round = 1; Round <= Rounds; ++Round) {
        const auto Program = Measure({TONVALE_PROGRAM_EXE, "--port", "COM1"}, Line.Master(),
                                     std::chrono::seconds(Seconds));
        const auto Bare = Measure({TONVALE_BARE_EXE}, Line.Master(), std::chrono::seconds(Seconds));
        if (!Program || !Bare) {
            std::fprintf(stderr, "tonvale_memory_bench: a process ended before it was read\n");
            return 1;
        }
        Resident.push_back(double(Program->ResidentKb) / double(Bare->ResidentKb));
        Private.push_back(double(Program->PrivateKb) / double(Bare->PrivateKb));
        std::printf(
            "%-6d  %5.1f MiB (%4.1f MiB)        %5.1f MiB (%4.1f MiB)        %.2fx, %.2fx\n", Round,
            MiB(Program->ResidentKb), MiB(Program->PrivateKb), MiB(Bare->ResidentKb),
            MiB(Bare->PrivateKb), Resident.back(), Private.back());
        std::fflush(stdout);
    }
    const double ResidentRatio = Median(Resident);
    const double PrivateRatio = Median(Private);
    std::printf("\nmedian: resident %.2fx, private %.2fx the bare program's (goal at most %.2fx): "
                "%s, %s\n",
                ResidentRatio, PrivateRatio, Goal, ResidentRatio <= Goal ? "within" : "over",
                PrivateRatio <= Goal ? "within" : "over");
    return ResidentRatio <= Goal && PrivateRatio <= Goal ? 0 : 1;
}
