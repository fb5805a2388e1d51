/*
 * Blocks the signals before opening the descriptor, because an unblocked one would still take its
 * default action and end the process.
 */
#include "board/app/stop_signals.h"

#include <csignal>
#include <sys/signalfd.h>

namespace tonvale::board {

int OpenStopSignals() {
    sigset_t Signals;
    sigemptyset(&Signals);
    sigaddset(&Signals, SIGTERM);
    sigaddset(&Signals, SIGINT);
    if (::pthread_sigmask(SIG_BLOCK, &Signals, nullptr) != 0)
        return -1;
    return ::signalfd(-1, &Signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

} // namespace tonvale::board
