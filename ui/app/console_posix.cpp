#include "ui/app/console.h"

namespace tonvale {

// A POSIX program has the streams its parent gave it.
void AttachParentConsole() {}

void WriteText(std::FILE* Stream, const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

} // namespace tonvale
