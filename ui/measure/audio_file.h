#pragma once

// Audio files for the measurement, through libsndfile: a recording read
// (WAV, FLAC, AIFF; any rate, integer or float samples, one channel chosen)
// and the test signal written as a 24-bit WAV. Both go through the program's
// own file reading and saving: bounded, never waiting on what is not a
// regular file, saved atomically.

#include "ui/files/user_files.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tonvale {

// Large enough for a minute's sweep at 192 kHz, stereo, 32 bits, with room
// for the silence and a delay around it.
inline constexpr qint64 MaxRecordingSize = qint64(512) * 1024 * 1024;
// A compressed file may hold far more samples than bytes: bounded by time.
inline constexpr int MaxRecordingSeconds = 300;

struct TRecording {
    std::vector<float> Samples; // the chosen channel, full scale 1.0
    double RateHz = 0.0;
    int Channels = 0;
    int Channel = 0; // counted from 1
};

// Channel counted from 1; 0 takes the louder (by RMS). A refusal is a
// sentence naming the file.
TResult<TRecording, QString> ReadRecording(const QString& Path, int Channel);

// Samples as a mono 24-bit WAV at RateHz; on failure, why not.
TSaveResult WriteSignalFile(const QString& Path, const std::vector<float>& Samples, double RateHz);

} // namespace tonvale
