#pragma once

// The bytes of a preset or filter file as lines of text, in the encodings
// that editors and tools save: UTF-8 with or without its byte order mark,
// UTF-16 with one (Notepad's "Unicode", PowerShell 5's ">"), a Windows code
// page whose non-ASCII characters are all in comments; LF, CRLF, CR or
// CR CR LF line ends. Anything else is refused with the cause. Qt Core only.

#include "ui/presets/preset_file.h"

#include <QByteArrayView>
#include <QStringList>

namespace tonvale {

struct TPresetText {
    QStringList Lines;  // without their ends; a no-break space is a space
    TPresetError Error; // a reason when the bytes are not such text
};

TPresetText DecodePresetText(QByteArrayView Bytes);

// Line as a message quotes it: at most 80 characters, so the box fits the
// screen.
QString QuotedLine(const QString& Line);

} // namespace tonvale
