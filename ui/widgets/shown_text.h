#pragma once

// Text that came from outside (file names, lines of files, arguments, device
// names) as the program shows it, on a terminal, in a log and in a box: its
// control characters (C0, DEL and C1) as C writes them, so that none can move
// the cursor, ring, start a terminal's command or fake another line; long
// text cut, with its length. Qt Core only.

#include <QString>
#include <QStringView>

namespace tonvale {

// The most characters of one quoted piece of outside text in a message.
inline constexpr qsizetype QuotedLength = 80;

// "\t", "\n", "\r" and "\x1b" for the controls; everything else as it is.
QString Escaped(QStringView Text);

// Escaped, and beyond Max characters cut with the whole length behind it:
// "xxxx... (100,069 characters)".
QString EscapedCut(QStringView Text, qsizetype Max = QuotedLength);

// A path as a message names it: the system's separators, escaped.
QString ShownPath(const QString& Path);

} // namespace tonvale
