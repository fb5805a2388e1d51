// Windows sends a window WM_CLOSE or WM_QUERYENDSESSION, which Qt already
// turns into a normal close of the main window: nothing to bridge.

#include "ui/app/quit_signals.h"

namespace tonvale {

void QuitOnSignals(QCoreApplication&) {}

} // namespace tonvale
