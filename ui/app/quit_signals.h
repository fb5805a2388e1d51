#pragma once

// The system's requests to end the program (on POSIX: SIGTERM, SIGINT and
// SIGHUP) as a quit of the event loop, so that the program ends through its
// normal shutdown: the main window is destroyed and closes the port. One
// implementation per operating system, picked by the build.

class QCoreApplication;

namespace tonvale {

// Call once, right after the application object exists. A request that comes
// while the port dialog is open ends the program as soon as the main event
// loop runs.
void QuitOnSignals(QCoreApplication& Application);

} // namespace tonvale
