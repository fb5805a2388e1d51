#include "ui/app/console.h"

namespace tonvale {

// A POSIX program has the streams its parent gave it.
void AttachParentConsole() {}

} // namespace tonvale
