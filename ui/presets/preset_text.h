#pragma once

// The bytes of a preset or filter file as lines of text, in the encodings
// that editors and tools save: UTF-8 with or without its byte order mark,
// UTF-16 with one (Notepad's "Unicode", PowerShell 5's ">"), a Windows code
// page (whose characters the reader of the lines takes only where they are
// skipped); LF, CRLF, CR or CR CR LF line ends. Anything else is refused
// with the cause. Qt Core only.

#include "ui/presets/preset_file.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringList>

namespace tonvale {

struct TPresetText {
    QStringList Lines;     // without their ends; a no-break space is a space
    TPresetError Error;    // a reason when the bytes are not such text
    bool CodePage = false; // not UTF-8: read byte by byte as Latin-1
};

TPresetText DecodePresetText(QByteArrayView Bytes);

// Bytes without the UTF-8 byte order mark that may open them: the one place
// where it goes. The decoders of preset files keep any later one as the
// character it is, so that it is not taken for nothing.
QByteArrayView WithoutUtf8Bom(QByteArrayView Bytes);
// A decoder of preset text that converts a byte order mark as any other
// character.
QStringDecoder PresetDecoder(QStringDecoder::Encoding Encoding);

// Line as a message quotes it: escaped and cut (EscapedCut), so the box
// fits the screen and the terminal takes no command from it.
QString QuotedLine(const QString& Line);

} // namespace tonvale
