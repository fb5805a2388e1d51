#include "ui/files/user_files.h"

#include "ui/files/user_files_platform.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tonvale {
namespace {

struct TFileText {
    Q_DECLARE_TR_FUNCTIONS(UserFiles)
};

const QString TemporaryMark = QStringLiteral(".tonvale-save-");

} // namespace

bool IsRegularFile(const QString& Path) {
    return QFileInfo::exists(Path) && AbsentOrRegular(Path).Ok();
}

// ".preset.txt.tonvale-save-1234": one per process and file, since the
// program saves one file at a time.
QString TemporaryNameOf(const QString& Name, qint64 Pid) {
    return QLatin1Char('.') + Name + TemporaryMark + QString::number(Pid);
}

std::optional<qint64> SaverOfLeftover(const QString& Name, const QString& Entry) {
    const QString Start = QLatin1Char('.') + Name + TemporaryMark;
    if (!Entry.startsWith(Start))
        return std::nullopt;
    const QStringView Digits = QStringView(Entry).mid(Start.size());
    bool Number = false;
    const qint64 Pid = Digits.toLongLong(&Number);
    // Only the name this program makes: no sign, no leading zero.
    if (!Number || Pid <= 0 || Digits != QString::number(Pid))
        return std::nullopt;
    return Pid;
}

QString FolderNotWritableReason() {
    return TFileText::tr(
        "Tonvale saves through a temporary file in the same folder, and that folder is not "
        "writable");
}

TSaveResult SaveFileAtomically(const QString& Path, QByteArrayView Bytes) {
    const TSaveTarget Target = SaveTargetOf(Path);
    if (!Target.Refusal.isEmpty())
        return Target.Refusal;
    RemoveLeftoversOf(Target.Path);
    return ReplaceWithBytes(Target.Path, Bytes);
}

} // namespace tonvale
