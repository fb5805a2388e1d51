#pragma once

// The one reader of filter lines, the text that room-measurement tools
// export and system-wide equalizers read:
//
//     Preamp: -6.1 dB
//     Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41
//
// It turns each line into its words (type, frequency, gain, width) once and
// decides nothing about what they mean: the preset loader judges whether
// they are exactly the board's bands, the fit whether they make a curve it
// can fit. A measurement tool's header, Device: and Stage: lines, blank
// lines and comments are skipped here. Linear in its input. Qt Core only.

#include "ui/presets/preset_file.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tonvale {

// A number as written, with a dot as its decimal sign: the text for exact
// decimal work (300.00 is the band at 300 Hz), the value for arithmetic.
struct TWrittenNumber {
    QString Text; // "-2.5", "300.00"; a frequency in kHz already in Hz
    double Value = 0.0;
};

// "Filter N: ON PK Fc 47.5 Hz Gain -8.6 dB Q 4.1" and its kin.
struct TFilterWords {
    bool On = true;
    QString Type; // as written: "PK", "LSC", "Modal", "None"; empty when missing
    // The steepness a shelf's type gives ("LS 12dB", "LSC 6 dB"), in dB per
    // octave.
    std::optional<double> TypeSlopeDb;
    std::optional<TWrittenNumber> Fc;        // Hz ("kHz" converted)
    std::optional<TWrittenNumber> Gain;      // dB
    std::optional<TWrittenNumber> Q;         //
    std::optional<TWrittenNumber> Octaves;   // "BW Oct n"
    std::optional<TWrittenNumber> Sixtieths; // "BW/60 n", sixtieths of an octave
    std::optional<TWrittenNumber> Slope;     // "S s", the cookbook's shelf slope
    std::optional<TWrittenNumber> DecayMs;   // "T60 n ms", a modal filter's decay time
};

enum class ELineKind { Filter, Preamp, Channel, Graphic, Include };

// One line that says something, as written.
struct TFilterLine {
    int Number = 0; // counted from 1
    QString Text;   // without its comment, trimmed, for a message to quote
    ELineKind Kind = ELineKind::Filter;
    TFilterWords Filter;               // Filter
    TWrittenNumber Db;                 // Preamp
    QString Name;                      // Channel (the names as written), Include (the path)
    std::vector<TWrittenNumber> Pairs; // Graphic: frequency, gain, frequency, gain, ...
};

struct TFilterText {
    std::vector<TFilterLine> Lines;
    TPresetError Error;          // a reason when a line does not follow the grammar
    std::optional<QString> Json; // the document, when the file is JSON and no filter lines
};

// Lines from DecodePresetText. CodePage: the text came in a Windows code
// page, which is taken only in lines that are skipped anyway.
TFilterText ReadFilterLines(const QStringList& Lines, bool CodePage);

// The bytes of a preset or filter file, decoded and read: the one way into
// the grammar.
TFilterText ReadFilterBytes(QByteArrayView Bytes);

} // namespace tonvale
