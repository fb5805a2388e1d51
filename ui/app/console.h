#pragma once

// Lines for the person or the script that started the program, on standard
// output and standard error. On Windows tonvale.exe is a windowed program
// with no console of its own: it writes to the console of the program that
// started it, when there is one. One file per system for that part.

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace tonvale {

// Call first in main: on Windows, takes the parent's console for the
// standard streams that lead nowhere; elsewhere nothing to do.
void AttachParentConsole();

// "tonvale: " and Text as one line (a box's blank lines become spaces).
void PrintLine(std::FILE* Stream, const QString& Text);
// Text as it stands, lines and all, with a line end behind it.
void PrintText(std::FILE* Stream, const QString& Text);
// Text as it stands, flushed: on a Windows console as its characters (any
// language's letters whatever the console's code page), elsewhere in the
// system's encoding. One file per system.
void WriteText(std::FILE* Stream, const QString& Text);
// Every text in these lines and in the log comes out escaped (Escaped of
// ui/widgets/shown_text.h): call EscapeLogLines first in main.
void EscapeLogLines();

} // namespace tonvale
