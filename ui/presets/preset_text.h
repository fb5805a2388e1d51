#pragma once

// The bytes of a preset or filter file as lines of text, in the encodings
// that editors and tools save: UTF-8 with or without its byte order mark,
// UTF-16 with one (Notepad's "Unicode", PowerShell 5's ">"), a Windows code
// page whose non-ASCII characters are all in comments; LF, CRLF, CR or
// CR CR LF line ends. Anything else is refused with the cause. Qt Core only.

#include "ui/presets/preset_file.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringList>

namespace tonvale {

struct TPresetText {
    QStringList Lines;  // without their ends; a no-break space is a space
    TPresetError Error; // a reason when the bytes are not such text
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

// The block a room-measurement tool writes first ("Filter Settings file" and
// what follows it up to the first filter), which sets nothing; only the
// file's first line that says something may open it.
class TSettingsHeader {
public:
    // Whether Line (no filter line) belongs to the header and is skipped.
    bool Skips(QStringView Line);
    void FilterCame() {
        FIn = false;
        FPast = true;
    }

private:
    bool FIn = false;
    bool FPast = false; // a filter or other content came; no header now
};

} // namespace tonvale
