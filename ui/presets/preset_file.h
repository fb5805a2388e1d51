#pragma once

// Preset files: the three band gains as plain filter lines, the text format
// that room-measurement and system-wide equalizer tools read and write:
//
//     Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41
//
// Reading takes such files as those tools write them and refuses, with the
// line and the reason, anything the board cannot play. Qt Core only.

#include "ui/files/user_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <variant>

namespace tonvale {

// Gains in tenths of a dB, -120 to 120, in band order (300 Hz, 1 kHz, 3 kHz).
using TPresetGains = std::array<int, 3>;

// Larger than any preset: a measurement tool's export of twenty filters with
// notes is a few KiB.
inline constexpr qint64 MaxPresetSize = 64 * 1024;

// Why a file was refused, worded to follow "was not loaded: ".
struct TPresetError {
    TPresetError() = default;
    TPresetError(int AtLine, QString Why, QString Quoted = {}, QString In = {})
        : Line(AtLine), Reason(std::move(Why)), Quote(std::move(Quoted)), Within(std::move(In)) {}

    int Line = 0; // counted from 1; 0 when the file as a whole is at fault
    QString Reason;
    QString Quote;  // the line as the message quotes it, when it does
    QString Within; // "room.txt, included on line 2": the file an include brought in

    // "on line 3, ...", "on line 3 ("..."), ...", "on line 3 of room.txt,
    // included on line 2, ..." or the reason alone.
    QString Text() const;
};

// The gains of an accepted file, or why it was refused.
using TPresetRead = TResult<TPresetGains, TPresetError>;

// "The preset FILE was not loaded: REASON", one sentence, as the box,
// standard error and the log say it.
QString PresetNotLoadedText(const QString& Path, const TPresetError& Error);

// The file's text: a comment line, then one filter line per band.
QByteArray FormatPreset(const TPresetGains& Gains);

struct TFilterText;

// Exactly the board's bands: the lines of a file (filter_lines.h) judged as
// a preset, as ParsePreset does.
TPresetRead JudgeBoardBands(const TFilterText& Text);

// Reads a preset from its bytes. A gain is taken to the nearest 0.1 dB;
// halfway values go away from zero (0.05 dB is 0.1 dB, -0.05 dB is -0.1 dB),
// the same for boost and cut. A band without a filter is 0 dB.
TPresetRead ParsePreset(QByteArrayView Bytes);

// The bytes of the file at Path, or why it cannot be taken: it is missing,
// cannot be read, is not a regular file or is larger than MaxPresetSize.
TResult<QByteArray, TPresetError> ReadPresetBytes(const QString& Path);

// Reads and parses the file at Path; a file that cannot be read, is not a
// regular file or is larger than MaxPresetSize is refused, without waiting
// on a FIFO or a device.
TPresetRead ReadPresetFile(const QString& Path);

// Writes the preset to Path through SaveFileAtomically, so a failed save
// keeps the old file. On failure, the reason.
TSaveResult WritePresetFile(const QString& Path, const TPresetGains& Gains);

} // namespace tonvale
