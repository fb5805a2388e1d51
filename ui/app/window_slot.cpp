#include "ui/app/window_slot.h"

#include "ui/files/user_files.h"

#include <QDir>

namespace tonvale {

namespace {

// More windows than anyone keeps open; past them, the numbers start again.
constexpr int Slots = 16;

} // namespace

TWindowSlot::TWindowSlot() {
    const QString Folder = UserRuntimeFolder();
    if (Folder.isEmpty())
        return;
    for (int Number = 0; Number < Slots; ++Number) {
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

TWindowSlot::~TWindowSlot() = default;

} // namespace tonvale
