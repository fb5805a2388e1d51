// The self-pipe: the handler only writes a byte, and the event loop reads it
// and quits, since almost nothing else is safe inside a signal handler.

#include "ui/app/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tonvale {
namespace {

int QuitPipe[2] = {-1, -1};

extern "C" void HandleQuitSignal(int Signal) {
    const int Saved = errno;
    const char Byte = static_cast<char>(Signal);
    [[maybe_unused]] const auto Written = ::write(QuitPipe[1], &Byte, 1);
    errno = Saved;
}

} // namespace

void QuitOnSignals(QCoreApplication& Application) {
    if (QuitPipe[0] >= 0 || ::pipe2(QuitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* Notifier = new QSocketNotifier(QuitPipe[0], QSocketNotifier::Read, &Application);
    // exit() ends every running loop, the modal port dialog's too; the
    // timer repeats it until the main loop, which starts only after the
    // dialog, has ended as well.
    auto* Quitting = new QTimer(&Application);
    Quitting->setInterval(10);
    QObject::connect(Quitting, &QTimer::timeout, &Application, [] { QCoreApplication::exit(0); });
    QObject::connect(Notifier, &QSocketNotifier::activated, &Application, [Quitting] {
        char Bytes[16];
        while (::read(QuitPipe[0], Bytes, sizeof Bytes) > 0) {
        }
        QCoreApplication::exit(0);
        Quitting->start();
    });
    struct sigaction Action {};
    Action.sa_handler = HandleQuitSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(Signal, &Action, nullptr);
}

} // namespace tonvale
