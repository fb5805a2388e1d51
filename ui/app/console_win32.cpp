#include "ui/app/console.h"

#include <cstdio>
#include <io.h>
#include <windows.h>

namespace tonvale {
namespace {

// A stream that a caller redirected (to a file, a pipe) stays where it goes.
bool LeadsNowhere(DWORD Which) {
    const HANDLE Handle = ::GetStdHandle(Which);
    return Handle == nullptr || Handle == INVALID_HANDLE_VALUE;
}

} // namespace

// A windowed program started from a console gets no streams: the messages
// of --apply, --help and a wrong option would be lost. The exit status needs
// nothing: Task Scheduler and cmd read it from the process.
void AttachParentConsole() {
    const bool NoOut = LeadsNowhere(STD_OUTPUT_HANDLE);
    const bool NoErr = LeadsNowhere(STD_ERROR_HANDLE);
    if ((!NoOut && !NoErr) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (NoOut)
        std::freopen("CONOUT$", "w", stdout);
    if (NoErr)
        std::freopen("CONOUT$", "w", stderr);
}

// The console's code page (850 for German) is not the ANSI one that
// toLocal8Bit writes (1252): a console gets the characters themselves, a
// file or a pipe UTF-8.
void WriteText(std::FILE* Stream, const QString& Text) {
    std::fflush(Stream);
    const auto Handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(Stream)));
    DWORD Mode = 0;
    if (Handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(Handle, &Mode)) {
        DWORD Written = 0;
        ::WriteConsoleW(Handle, reinterpret_cast<const wchar_t*>(Text.utf16()),
                        static_cast<DWORD>(Text.size()), &Written, nullptr);
        return;
    }
    std::fputs(Text.toUtf8().constData(), Stream);
    std::fflush(Stream);
}

} // namespace tonvale
