// Files on Windows: a named temporary file beside the target, replaced in
// one step by MoveFileEx. A link at the target is replaced itself, never
// written through, so no link is followed.

#include "ui/files/user_files_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>
#include <windows.h>
// windows.h makes ReplaceFile a macro for ReplaceFileW; here it is ours.
#undef ReplaceFile

namespace tonvale {
namespace {

struct TFileText {
    Q_DECLARE_TR_FUNCTIONS(UserFiles)
};

QString SystemReason(DWORD Error) {
    wchar_t* Text = nullptr;
    const DWORD Length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Error, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
    QString Message = Length > 0 && Text != nullptr
                          ? QString::fromWCharArray(Text, static_cast<qsizetype>(Length))
                          : QString();
    ::LocalFree(Text);
    // The system's texts end in a full stop and a line break; the reasons
    // here don't.
    while (!Message.isEmpty() && (Message.endsWith(u'\n') || Message.endsWith(u'\r') ||
                                  Message.endsWith(u' ') || Message.endsWith(u'.')))
        Message.chop(1);
    return Message.isEmpty() ? TFileText::tr("system error %1").arg(Error) : Message;
}

std::wstring Native(const QString& Path) {
    return QDir::toNativeSeparators(Path).toStdWString();
}

class THandle {
public:
    explicit THandle(HANDLE Handle) : FHandle(Handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() {
        if (IsOpen())
            ::CloseHandle(FHandle);
    }
    HANDLE Get() const { return FHandle; }
    bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
    // Closes now, for the caller to see the result.
    bool Close() { return ::CloseHandle(std::exchange(FHandle, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE FHandle;
};

TFileRead Refused(EReadFault Fault, const QString& Reason = {}) {
    TFileRead Read;
    Read.Fault = Fault;
    Read.Reason = Reason;
    return Read;
}

bool IsFolder(const QString& Path) {
    const DWORD Attributes = ::GetFileAttributesW(Native(Path).c_str());
    return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TSaveResult WriteAll(HANDLE File, QByteArrayView Bytes) {
    qsizetype Done = 0;
    while (Done < Bytes.size()) {
        const DWORD Chunk = static_cast<DWORD>(std::min<qsizetype>(Bytes.size() - Done, 1 << 20));
        DWORD Written = 0;
        if (!::WriteFile(File, Bytes.data() + Done, Chunk, &Written, nullptr))
            return SystemReason(::GetLastError());
        if (Written == 0)
            return SystemReason(ERROR_DISK_FULL);
        Done += Written;
    }
    if (!::FlushFileBuffers(File))
        return SystemReason(::GetLastError());
    return {};
}

bool ProcessHasEnded(qint64 Pid) {
    const HANDLE Process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(Pid));
    if (Process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    const bool Ended = ::WaitForSingleObject(Process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(Process);
    return Ended;
}

} // namespace

TFileRead ReadRegularFile(const QString& Path, qint64 MaxSize) {
    if (IsFolder(Path))
        return Refused(EReadFault::Folder);
    const THandle File(::CreateFileW(Native(Path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!File.IsOpen())
        return Refused(EReadFault::System, SystemReason(::GetLastError()));
    // A pipe or a device opens like a file; only a disk file is read.
    if (::GetFileType(File.Get()) != FILE_TYPE_DISK)
        return Refused(EReadFault::NotRegular);
    LARGE_INTEGER Size{};
    if (!::GetFileSizeEx(File.Get(), &Size))
        return Refused(EReadFault::System, SystemReason(::GetLastError()));
    if (Size.QuadPart > MaxSize)
        return Refused(EReadFault::TooLarge);
    TFileRead Read;
    Read.Bytes.resize(MaxSize + 1);
    qint64 Done = 0;
    while (Done < Read.Bytes.size()) {
        DWORD Got = 0;
        if (!::ReadFile(File.Get(), Read.Bytes.data() + Done,
                        static_cast<DWORD>(Read.Bytes.size() - Done), &Got, nullptr))
            return Refused(EReadFault::System, SystemReason(::GetLastError()));
        if (Got == 0)
            break;
        Done += Got;
    }
    if (Done > MaxSize)
        return Refused(EReadFault::TooLarge);
    Read.Bytes.resize(Done);
    return Read;
}

TUsableResult AbsentOrRegular(const QString& Path) {
    const DWORD Attributes = ::GetFileAttributesW(Native(Path).c_str());
    if (Attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if ((Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return TFileText::tr("is a folder");
    return {};
}

TSaveTarget SaveTargetOf(const QString& Path) {
    return {QFileInfo(Path).absoluteFilePath(), {}};
}

TSaveResult ReplaceWithBytes(const QString& Path, QByteArrayView Bytes) {
    if (IsFolder(Path))
        return TFileText::tr("%1 is a folder").arg(QDir::toNativeSeparators(Path));
    const QFileInfo Target(Path);
    const QString Temporary =
        Target.absolutePath() + QLatin1Char('/') +
        TemporaryNameOf(Target.fileName(), static_cast<qint64>(::GetCurrentProcessId()));
    THandle File(::CreateFileW(Native(Temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!File.IsOpen()) {
        const DWORD Error = ::GetLastError();
        return Error == ERROR_ACCESS_DENIED ? FolderNotWritableReason() : SystemReason(Error);
    }
    const auto Abandon = [&](const QString& Reason) {
        if (File.IsOpen())
            File.Close();
        ::DeleteFileW(Native(Temporary).c_str());
        return TSaveResult(Reason);
    };
    if (const TSaveResult Written = WriteAll(File.Get(), Bytes); !Written)
        return Abandon(Written.Error());
    if (!File.Close())
        return Abandon(SystemReason(::GetLastError()));
    // ReplaceFile keeps the old file's permissions and attributes.
    const bool Replaced =
        Target.exists() ? ::ReplaceFileW(Native(Path).c_str(), Native(Temporary).c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                        : ::MoveFileExW(Native(Temporary).c_str(), Native(Path).c_str(),
                                        MOVEFILE_WRITE_THROUGH) != 0;
    if (!Replaced)
        return Abandon(SystemReason(::GetLastError()));
    return {};
}

// The registry, which no file can block.
std::optional<QString> UserSettingsFile() {
    return std::nullopt;
}

// Qt's runtime location on Windows is the home folder itself.
QString UserRuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

void RemoveLeftoversOf(const QString& Path) {
    const QFileInfo Target(Path);
    const QDir Folder = Target.absoluteDir();
    const QStringList Entries = Folder.entryList(
        {QLatin1Char('.') + Target.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& Entry : Entries) {
        const auto Saver = SaverOfLeftover(Target.fileName(), Entry);
        if (Saver &&
            (*Saver == static_cast<qint64>(::GetCurrentProcessId()) || ProcessHasEnded(*Saver)))
            ::DeleteFileW(Native(Folder.filePath(Entry)).c_str());
    }
}

} // namespace tonvale
