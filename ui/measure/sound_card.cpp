#include "ui/measure/sound_card.h"

#include "dsp/sweep_signal.h"
#include "ui/measure/board_measurement.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace tonvale {

namespace {

// Time for the board to take the new bands before the sweep starts.
constexpr int SettleMs = 300;
// An input that delivers nothing for this long has stopped; generous, for a
// loaded machine.
constexpr int StalledMs = 10000;

QByteArray Bytes(const std::vector<float>& Samples) {
    return QByteArray(reinterpret_cast<const char*>(Samples.data()),
                      qsizetype(Samples.size() * sizeof(float)));
}

// Its texts, found by lupdate.
struct TSoundCardText {
    Q_DECLARE_TR_FUNCTIONS(TSoundCardRun)
};

QAudioFormat SignalFormat() {
    QAudioFormat Format;
    Format.setSampleRate(int(SignalSampleRate));
    Format.setChannelCount(1);
    Format.setSampleFormat(QAudioFormat::Float);
    return Format;
}

} // namespace

bool SoundCardAvailable() {
    return !QMediaDevices::audioOutputs().isEmpty() && !QMediaDevices::audioInputs().isEmpty();
}

TSoundCardRun::TSoundCardRun(QAudioDevice Output, QAudioDevice Input, TSend Send,
                             std::array<int, 3> Tenths, QObject* Parent)
    : QObject(Parent), FOutput(std::move(Output)), FInput(std::move(Input)), FSend(std::move(Send)),
      FTenths(Tenths), FSettle(new QTimer(this)), FStalled(new QTimer(this)) {
    const std::vector<float> Signal = MeasureSignal(TSweepShape{}, SignalSampleRate);
    const std::vector<float> Tone = LevelCheckTone(TSweepShape{}, SignalSampleRate);
    FSignal = Bytes(Signal);
    FTone = Bytes(Tone);
    // Each take lasts what it plays and a second more.
    FTakeSamples = Signal.size() + std::size_t(SignalSampleRate);
    FCheckSamples = Tone.size() + std::size_t(SignalSampleRate);
    FSettle->setSingleShot(true);
    FSettle->setInterval(SettleMs);
    connect(FSettle, &QTimer::timeout, this, &TSoundCardRun::BeginTake);
    FStalled->setSingleShot(true);
    FStalled->setInterval(StalledMs);
    connect(FStalled, &QTimer::timeout, this, [this] {
        GiveUp(TSoundCardText::tr("Nothing came in from the input %1 for %2 s.")
                   .arg(FInput.description())
                   .arg(StalledMs / 1000));
    });
}

TSoundCardRun::~TSoundCardRun() {
    FSettle->stop();
    FStalled->stop();
    // Outside any signal of theirs: gone now, the sink before the buffer it reads.
    delete FSource;
    delete FSink;
    delete FPlaying;
}

void TSoundCardRun::Start() {
    if (!FOutput.isFormatSupported(SignalFormat()) || !FInput.isFormatSupported(SignalFormat())) {
        emit Failed(TSoundCardText::tr("The sound card does not take 48 kHz mono samples."));
        return;
    }
    FTake = ETake::Check;
    FSend({0, 0, 0});
    FSettle->start();
}

void TSoundCardRun::Cancel() {
    GiveUp(TSoundCardText::tr("The measurement was cancelled."));
}

// The board gets the window's gains back, whatever take it was in.
void TSoundCardRun::GiveUp(const QString& Reason) {
    Stop();
    FSend(FTenths);
    emit Failed(Reason);
}

void TSoundCardRun::Stop() {
    FSettle->stop();
    FStalled->stop();
    if (FSource != nullptr)
        FSource->stop();
    if (FSink != nullptr)
        FSink->stop();
    // Later: this may run inside a signal of the source's own device.
    for (QObject* Gone : std::initializer_list<QObject*>{FSource, FSink, FPlaying})
        if (Gone != nullptr)
            Gone->deleteLater();
    FSource = nullptr;
    FSink = nullptr;
    FPlaying = nullptr;
    FIncoming = nullptr;
}

TRecording& TSoundCardRun::Current() {
    return FTake == ETake::Check ? FCheck : FTakes[FTake == ETake::Flat ? 0 : 1];
}

std::size_t TSoundCardRun::CurrentLength() const {
    return FTake == ETake::Check ? FCheckSamples : FTakeSamples;
}

void TSoundCardRun::BeginTake() {
    Current() = TRecording{{}, SignalSampleRate, 1, 1};
    Current().Samples.reserve(CurrentLength());
    FStalled->start();
    // No parent: Qt hands the parent on to the backend object, which the
    // source alone must own.
    FSource = new QAudioSource(FInput, SignalFormat());
    FIncoming = FSource->start();
    if (FIncoming == nullptr) {
        GiveUp(TSoundCardText::tr("The input %1 cannot record.").arg(FInput.description()));
        return;
    }
    connect(FIncoming, &QIODevice::readyRead, this, &TSoundCardRun::TakeSamples);
    FPlaying = new QBuffer(FTake == ETake::Check ? &FTone : &FSignal);
    FPlaying->open(QIODevice::ReadOnly);
    FSink = new QAudioSink(FOutput, SignalFormat());
    FSink->start(FPlaying);
    if (FSink->error() != QAudio::NoError) {
        GiveUp(TSoundCardText::tr("The output %1 cannot play.").arg(FOutput.description()));
    }
}

void TSoundCardRun::TakeSamples() {
    if (FIncoming == nullptr)
        return;
    const QByteArray Block = FIncoming->readAll();
    TRecording& Take = Current();
    const std::size_t Count =
        std::min(std::size_t(Block.size()) / sizeof(float), CurrentLength() - Take.Samples.size());
    if (Count == 0)
        return;
    FStalled->start();
    const std::size_t From = Take.Samples.size();
    Take.Samples.resize(From + Count);
    std::memcpy(Take.Samples.data() + From, Block.constData(), Count * sizeof(float));
    float Peak = 0.0f;
    for (std::size_t N = From; N < Take.Samples.size(); ++N)
        Peak = std::max(Peak, std::abs(Take.Samples[N]));
    emit Level(Peak > 0.0f ? 20.0 * std::log10(double(Peak)) : -120.0);
    if (FTake != ETake::Check) {
        const double Done = double(Take.Samples.size()) / double(FTakeSamples);
        emit Progress(((FTake == ETake::Flat ? 0.0 : 1.0) + Done) / 2.0);
    }
    if (Take.Samples.size() >= CurrentLength())
        EndTake();
}

void TSoundCardRun::EndTake() {
    Stop();
    switch (FTake) {
    case ETake::Check:
        if (const EAnalysisProblem Problem = LevelProblem(FCheck.Samples);
            Problem != EAnalysisProblem::None) {
            GiveUp(TSoundCardText::tr(
                       "The measurement did not start: the input %1 was checked with a tone, "
                       "and %2.")
                       .arg(FInput.description(), ProblemText(Problem)));
            return;
        }
        FTake = ETake::Flat;
        FSettle->start();
        return;
    case ETake::Flat:
        FTake = ETake::Tuned;
        FSend(FTenths);
        FSettle->start();
        return;
    case ETake::Tuned:
        emit Finished(FTakes[0], FTakes[1]);
        return;
    }
}

} // namespace tonvale
