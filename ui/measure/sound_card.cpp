#include "ui/measure/sound_card.h"

#include "dsp/sweep_signal.h"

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

QString Tr(const char* Text) {
    return QCoreApplication::translate("TSoundCardRun", Text);
}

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
      FTenths(Tenths), FSettle(new QTimer(this)) {
    const std::vector<float> Signal = MeasureSignal(TSweepSpec{}, SignalSampleRate);
    FSignal = QByteArray(reinterpret_cast<const char*>(Signal.data()),
                         qsizetype(Signal.size() * sizeof(float)));
    // The take lasts the signal and a second more.
    FTakeSamples = Signal.size() + std::size_t(SignalSampleRate);
    FSettle->setSingleShot(true);
    FSettle->setInterval(SettleMs);
    connect(FSettle, &QTimer::timeout, this, &TSoundCardRun::BeginTake);
}

TSoundCardRun::~TSoundCardRun() {
    FSettle->stop();
    // Outside any signal of theirs: gone now, the sink before the buffer it reads.
    delete FSource;
    delete FSink;
    delete FPlaying;
}

void TSoundCardRun::Start() {
    if (!FOutput.isFormatSupported(SignalFormat()) || !FInput.isFormatSupported(SignalFormat())) {
        emit Failed(Tr("The sound card does not take 48 kHz mono samples."));
        return;
    }
    FTake = 0;
    FSend({0, 0, 0});
    FSettle->start();
}

void TSoundCardRun::Cancel() {
    GiveUp(Tr("The measurement was cancelled."));
}

// The board gets the window's gains back, whatever take it was in.
void TSoundCardRun::GiveUp(const QString& Reason) {
    Stop();
    FSend(FTenths);
    emit Failed(Reason);
}

void TSoundCardRun::Stop() {
    FSettle->stop();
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

void TSoundCardRun::BeginTake() {
    FTakes[std::size_t(FTake)] = TRecording{{}, SignalSampleRate, 1, 1};
    FTakes[std::size_t(FTake)].Samples.reserve(FTakeSamples);
    // No parent: Qt hands the parent on to the backend object, which the
    // source alone must own.
    FSource = new QAudioSource(FInput, SignalFormat());
    FIncoming = FSource->start();
    if (FIncoming == nullptr) {
        GiveUp(Tr("The input %1 cannot record.").arg(FInput.description()));
        return;
    }
    connect(FIncoming, &QIODevice::readyRead, this, &TSoundCardRun::TakeSamples);
    FPlaying = new QBuffer(&FSignal);
    FPlaying->open(QIODevice::ReadOnly);
    FSink = new QAudioSink(FOutput, SignalFormat());
    FSink->start(FPlaying);
    if (FSink->error() != QAudio::NoError) {
        GiveUp(Tr("The output %1 cannot play.").arg(FOutput.description()));
    }
}

void TSoundCardRun::TakeSamples() {
    if (FIncoming == nullptr)
        return;
    const QByteArray Bytes = FIncoming->readAll();
    TRecording& Take = FTakes[std::size_t(FTake)];
    const std::size_t Count =
        std::min(std::size_t(Bytes.size()) / sizeof(float), FTakeSamples - Take.Samples.size());
    const std::size_t From = Take.Samples.size();
    Take.Samples.resize(From + Count);
    std::memcpy(Take.Samples.data() + From, Bytes.constData(), Count * sizeof(float));
    float Peak = 0.0f;
    for (std::size_t N = From; N < Take.Samples.size(); ++N)
        Peak = std::max(Peak, std::abs(Take.Samples[N]));
    emit Level(Peak > 0.0f ? 20.0 * std::log10(double(Peak)) : -120.0);
    emit Progress((FTake + double(Take.Samples.size()) / double(FTakeSamples)) / 2.0);
    if (Take.Samples.size() >= FTakeSamples)
        EndTake();
}

void TSoundCardRun::EndTake() {
    Stop();
    if (FTake == 0) {
        FTake = 1;
        FSend(FTenths);
        FSettle->start();
        return;
    }
    emit Finished(FTakes[0], FTakes[1]);
}

} // namespace tonvale
