// tonvale --apply from exec to exit: the real program with a preset, with no
// display, on a pseudo-terminal that is read at the line's rate (115200 baud
// 8N1, 11,520 B/s) and decoded by the virtual board, as the start-up of the
// window is measured in tonvale_line_bench. Measured per run: exec to exit,
// and exec to the last byte at the reader; the bound is 500 ms exec to exit.
// Each run with the preset is followed by one with --fit of another tool's
// file instead, and the median of those against the preset's is held to
// 1.05.
//
// Usage: tonvale_apply_bench [--runs N]

#include "line_reader.h"
#include "support/child_process.h"
#include "support/pty_pair.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using tonvale::bench::Clock;
using tonvale::bench::LineReader;
using Ms = std::chrono::duration<double, std::milli>;

constexpr double LineRate = 11520; // bytes a second at 115200 baud, 8N1
constexpr std::size_t StartUpBytes = 1326;
constexpr double BoundMs = 500;
constexpr double FitGoal = 1.05; // --fit against --preset, exec to exit

// Runs Args with Environment to its end; its exit status, or -1.
int Run(std::vector<std::string> Args, std::vector<std::string> Environment) {
    tonvale::testing::TChild Program(std::move(Args), std::move(Environment));
    if (!Program.Started())
        return -1;
    const int Status = Program.WaitToEnd();
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

struct TFigures {
    std::vector<double> Values;
    double Median() {
        std::sort(Values.begin(), Values.end());
        return Values[Values.size() / 2];
    }
    void Print(const char* What) {
        const double Middle = Median();
        std::printf("%-44s min %6.1f  median %6.1f  max %6.1f ms\n", What, Values.front(), Middle,
                    Values.back());
    }
};

} // namespace

int main(int argc, char** argv) {
    int Runs = 20;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0 && std::atoi(argv[2]) > 0)
        Runs = std::atoi(argv[2]);
    else if (argc != 1) {
        std::fprintf(stderr, "usage: tonvale_apply_bench [--runs N]\n");
        return 2;
    }
    char Scratch[] = "/tmp/tonvale-apply-bench-XXXXXX";
    if (::mkdtemp(Scratch) == nullptr)
        return 1;
    const std::string Preset = std::string(Scratch) + "/tuned.txt";
    std::ofstream(Preset) << "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                             "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                             "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n";
    // A headphone correction: shelves at both ends, peaks between the bands.
    const std::string Fit = std::string(Scratch) + "/correction.txt";
    std::ofstream(Fit) << "Filter 1: ON LSC Fc 105 Hz Gain 6.0 dB Q 0.70\n"
                          "Filter 2: ON PK Fc 1350 Hz Gain 3.1 dB Q 1.73\n"
                          "Filter 3: ON PK Fc 3150 Hz Gain -4.4 dB Q 2.58\n"
                          "Filter 4: ON HSC Fc 10000 Hz Gain -3.5 dB Q 0.70\n";
    tonvale::testing::PtyPair Line;
    LineReader Reader(Line.Master(), LineRate);
    // No display at all, and a runtime folder where no window listens.
    const std::vector<std::string> Environment{"PATH=/usr/bin:/bin", "HOME=" + std::string(Scratch),
                                               "XDG_RUNTIME_DIR=" + std::string(Scratch),
                                               "TONVALE_COM1=" + Line.SlavePath()};
    std::printf("tonvale --apply --port COM1 --preset F, and --fit G in turn, %d runs each; the "
                "start-up is %zu bytes, %.1f ms of line\n\n",
                Runs, StartUpBytes, 1000.0 * StartUpBytes / LineRate);
    struct TKind {
        const char* Option;
        const std::string& File;
        TFigures Exit;
        TFigures LastByte;
    };
    std::array<TKind, 2> Kinds{{{"--preset", Preset, {}, {}}, {"--fit", Fit, {}, {}}}};
    for (int R = 1; R <= Runs; ++R)
        for (TKind& Kind : Kinds) {
            const std::size_t Before = Reader.Total();
            const auto Start = Clock::now();
            if (Run({TONVALE_PROGRAM_EXE, "--apply", "--port", "COM1", Kind.Option, Kind.File},
                    Environment) != 0) {
                std::fprintf(stderr, "run %d with %s: the apply failed\n", R, Kind.Option);
                return 1;
            }
            const auto Ended = Clock::now();
            while (Reader.Total() < Before + StartUpBytes && Clock::now() - Ended < 5s)
                std::this_thread::sleep_for(1ms);
            if (Reader.Total() != Before + StartUpBytes) {
                std::fprintf(stderr, "run %d with %s: the reader got %zu bytes\n", R, Kind.Option,
                             Reader.Total() - Before);
                return 1;
            }
            Kind.Exit.Values.push_back(Ms(Ended - Start).count());
            Kind.LastByte.Values.push_back(Ms(Reader.LastArrival() - Start).count());
            std::this_thread::sleep_for(20ms); // an idle line between runs
        }
    for (TKind& Kind : Kinds) {
        Kind.Exit.Print((std::string(Kind.Option) + ": exec to exit").c_str());
        Kind.LastByte.Print(
            (std::string(Kind.Option) + ": exec to the last byte at the reader").c_str());
    }
    const double FitRatio = Kinds[1].Exit.Median() / Kinds[0].Exit.Median();
    std::printf("\n--fit against --preset, exec to exit: %.3fx (goal %.2fx)\n", FitRatio, FitGoal);
    std::printf("\nDecoder errors at the reader: %zu\n", Reader.Errors());
    const bool Within =
        std::max(Kinds[0].Exit.Values.back(), Kinds[1].Exit.Values.back()) <= BoundMs;
    std::printf("Bound %.0f ms exec to exit: %s\n", BoundMs,
                Within ? "met by every run" : "EXCEEDED");
    std::filesystem::remove_all(Scratch);
    return Within && FitRatio <= FitGoal && Reader.Errors() == 0 ? 0 : 1;
}
