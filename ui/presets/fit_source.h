#pragma once

// Another tool's equalizer as the fit reads it: filter lines of any
// frequency, Q and type that peaks and shelves can stand for (PK, LS/LSC,
// HS/HSC, Modal), a preamp, channel blocks, included files, a graphic curve
// ("GraphicEQ: f g; ..."), or a desktop equalizer's JSON preset. What it
// cannot stand for
// (low-pass, high-pass, band-pass, notch, all-pass) refuses the file with
// the line and the reason. Qt Core only.

#include "device/result.h"
#include "dsp/other_tool_curves.h"
#include "ui/presets/preset_file.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tonvale {

struct TFitSource {
    std::vector<TSourceFilter> Filters; // in cascade
    std::vector<TCurvePoint> Points;    // a graphic curve, ascending; adds to the filters
    double PreampDb = 0.0;              // summed; the board has none
    QString Channel;                    // the channel used; empty when the file names none
    QStringList LeftOut;                // what the fit does not take, as the user reads it
};

// The source, or why the file is refused.
using TFitSourceRead = TResult<TFitSource, TPresetError>;

struct TFilterText;

// The fit's judge of a file's lines (filter_lines.h): the curve they make.
// Include: lines are followed in Folder (the including file's), two levels
// at most; without a folder they are refused.
TFitSourceRead JudgeFitSource(const TFilterText& Text, const QString& Folder);
TFitSourceRead ParseFitSource(QByteArrayView Bytes);
// As ReadPresetFile: a file that cannot be read, is not a regular file or is
// larger than MaxPresetSize is refused.
TFitSourceRead ReadFitSourceFile(const QString& Path);

// The folder of the file at Path, where its includes are looked for.
QString FolderOf(const QString& Path);

// The source's response in dB on FitFrequencies(), without its preamp.
std::vector<double> FitSourceDb(const TFitSource& Source);

} // namespace tonvale
