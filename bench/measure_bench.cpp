// The measurement of a 10 s sweep recorded at 48 kHz: a plain read of the
// file, and the read with the whole analysis (deconvolution, window, curves,
// verdict) beside it, so that their ratio shows what the analysis costs.

#include "dsp/sweep_signal.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/board_measurement.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace tonvale;

// The signal itself as the recording, a second late, in a file of its own.
class TRecordingFile {
public:
    TRecordingFile() {
        char Template[] = "/tmp/tonvale-measure-bench-XXXXXX";
        const int Fd = ::mkstemp(Template);
        if (Fd >= 0)
            ::close(Fd);
        FPath = Template;
        std::vector<float> Samples(std::size_t(SignalSampleRate), 0.0f);
        const std::vector<float> Signal = MeasureSignal(TSweepShape{}, SignalSampleRate);
        Samples.insert(Samples.end(), Signal.begin(), Signal.end());
        if (!WriteSignalFile(QString::fromStdString(FPath), Samples, SignalSampleRate))
            std::abort();
    }
    ~TRecordingFile() { std::remove(FPath.c_str()); }
    QString Path() const { return QString::fromStdString(FPath); }

private:
    std::string FPath;
};

const TRecordingFile& Recording() {
    static const TRecordingFile File;
    return File;
}

void ReadTheRecording(benchmark::State& State) {
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadRecording(Recording().Path(), 0));
}
BENCHMARK(ReadTheRecording)->Unit(benchmark::kMillisecond);

void ReadAndAnalyseTheRecording(benchmark::State& State) {
    for (auto _ : State) {
        const auto Read = ReadRecording(Recording().Path(), 0);
        benchmark::DoNotOptimize(MeasureBoard(Read.Value(), nullptr, TMeasureRequest{}));
    }
}
BENCHMARK(ReadAndAnalyseTheRecording)->Unit(benchmark::kMillisecond);

} // namespace
