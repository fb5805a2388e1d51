#include "ui/app/window_number_lock.h"

#include "ui/files/user_files.h"

#include <QDir>

namespace tonvale {

namespace {

// More windows than anyone keeps open; past them, the numbers start again.
constexpr int Numbers = 16;

} // namespace

TWindowNumberLock::TWindowNumberLock() {
    const QString Folder = UserRuntimeFolder();
    if (Folder.isEmpty())
        return;
    for (int Number = 0; Number < Numbers; ++Number) {
        auto Lock = std::make_unique<QLockFile>(
            QDir(Folder).filePath(QStringLiteral("tonvale-window-%1.lock").arg(Number)));
        // Held for the whole run: only a lock whose process has ended is
        // stale, however old it is.
        Lock->setStaleLockTime(0);
        if (Lock->tryLock(0)) {
            FLock = std::move(Lock);
            FNumber = Number;
            return;
        }
    }
}

TWindowNumberLock::~TWindowNumberLock() = default;

} // namespace tonvale
