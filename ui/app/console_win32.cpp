#include "ui/app/console.h"

#include <cstdio>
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

} // namespace tonvale
