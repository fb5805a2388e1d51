#include "device/platform/posix/posix_output_drain.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

namespace tonvale::platform::posix {

int TerminalOutput::Queued() {
    int Count = 0;
    return ::ioctl(FFd, TIOCOUTQ, &Count) == 0 ? Count : -1;
}

void TerminalOutput::Discard() {
    ::tcflush(FFd, TCOFLUSH);
}

void TerminalOutput::Pause(std::chrono::milliseconds Time) {
    std::this_thread::sleep_for(Time);
}

bool DrainOrDiscard(OutputQueue& Queue, std::chrono::milliseconds Bound) {
    for (auto Waited = std::chrono::milliseconds::zero();; Waited += CloseDrainCheck) {
        if (Queue.Queued() <= 0)
            return false;
        if (Waited >= Bound)
            break;
        Queue.Pause(CloseDrainCheck);
    }
    Queue.Discard();
    return true;
}

} // namespace tonvale::platform::posix
