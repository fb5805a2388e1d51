#pragma once

// The measurement through the sound card (Qt Multimedia): the board sent
// flat, the sweep played into it and its output recorded as the reference,
// the board sent the gains to check, played and recorded again; each take
// lasts the signal and a second more. Before the takes a short tone at the
// sweep's level checks the input: when it clips or stays below -50 dBFS the
// run stops there. The level of what comes in is reported as it comes; an
// input that delivers nothing for a while ends the run too.

#include "ui/measure/audio_file.h"

#include <QAudioDevice>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAudioSink;
class QAudioSource;
class QBuffer;
class QIODevice;
class QTimer;

namespace tonvale {

class TSoundCardRun final : public QObject {
    Q_OBJECT

public:
    using TSend = std::function<void(const std::array<int, 3>& Tenths)>;

    // Send sets the board to the gains given (the window's tuning, or in a
    // test a session of its own).
    TSoundCardRun(QAudioDevice Output, QAudioDevice Input, TSend Send, std::array<int, 3> Tenths,
                  QObject* Parent);
    ~TSoundCardRun() override;

    void Start();
    void Cancel();

signals:
    void Progress(double Fraction); // 0 to 1 over both takes
    void Level(double PeakDbfs);    // of the last block that came in
    void Finished(const TRecording& Flat, const TRecording& Tuned);
    // Also after Cancel; the board has been sent the gains to check again.
    void Failed(const QString& Reason);

private:
    // The level check, then the flat reference, then the gains.
    enum class ETake { Check, Flat, Tuned };

    void BeginTake();
    void TakeSamples();
    void EndTake();
    void Stop();
    void GiveUp(const QString& Reason);
    TRecording& Current();
    std::size_t CurrentLength() const;

    QAudioDevice FOutput, FInput;
    TSend FSend;
    std::array<int, 3> FTenths;
    QByteArray FSignal; // the sweep as the output takes it
    QByteArray FTone;   // the level check's
    std::size_t FTakeSamples = 0, FCheckSamples = 0;
    ETake FTake = ETake::Check;
    TRecording FCheck;
    std::array<TRecording, 2> FTakes;
    QBuffer* FPlaying = nullptr;
    QAudioSink* FSink = nullptr;
    QAudioSource* FSource = nullptr;
    QIODevice* FIncoming = nullptr;
    QTimer* FSettle = nullptr;
    QTimer* FStalled = nullptr; // restarted by every block that comes in
};

// True when the system offers a device to play and one to record.
bool SoundCardAvailable();

} // namespace tonvale
