#include "ui/files/user_settings.h"

#include "ui/files/user_files.h"
#include "ui/files/user_files_platform.h"
#include "ui/widgets/shown_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <utility>

namespace tonvale {
namespace {

struct TSettingsText {
    Q_DECLARE_TR_FUNCTIONS(UserSettings)
};

void SayOnce(bool& Said, const QString& Text) {
    if (std::exchange(Said, true))
        return;
    std::fputs(QStringLiteral("tonvale: %1\n").arg(Text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void SayNoSettings(const QString& Path, const QString& Found) {
    static bool Said = false;
    SayOnce(Said, TSettingsText::tr("the settings file %1 %2; running without stored settings")
                      .arg(ShownPath(Path), Found));
}

// Qt's INI settings over a copy of the file in a folder of this object's
// own: Qt opens the copy by name, never the user's file, which is read by
// descriptor (ReadRegularFile) and written back, when it changed, as every
// file the program keeps is saved. The folder goes with the object.
class TUserSettings final : public QSettings {
public:
    TUserSettings(QString Path, QByteArray Bytes, std::unique_ptr<QTemporaryDir> Folder)
        : QSettings(CopyIn(*Folder), QSettings::IniFormat), FPath(std::move(Path)),
          FBytes(std::move(Bytes)), FFolder(std::move(Folder)) {}
    TUserSettings(const TUserSettings&) = delete;
    TUserSettings& operator=(const TUserSettings&) = delete;

    ~TUserSettings() override {
        sync();
        QFile Copy(CopyIn(*FFolder));
        if (!Copy.open(QIODevice::ReadOnly))
            return;
        const QByteArray Now = Copy.readAll();
        if (Now == FBytes)
            return;
        QDir().mkpath(QFileInfo(FPath).absolutePath());
        if (const TSaveResult Saved = SaveFileAtomically(FPath, Now); !Saved) {
            static bool Said = false;
            SayOnce(Said, TSettingsText::tr("the settings could not be saved to %1: %2")
                              .arg(ShownPath(FPath), Saved.Error()));
        }
    }

    static QString CopyIn(const QTemporaryDir& Folder) {
        return Folder.filePath(QStringLiteral("tonvale.conf"));
    }

private:
    QString FPath;
    QByteArray FBytes;
    std::unique_ptr<QTemporaryDir> FFolder;
};

// The bytes of the settings' file; empty when there is none yet, nullopt
// (and said once) when it may not be used.
std::optional<QByteArray> SettingsBytes(const QString& Path) {
    if (const TUsableResult Usable = AbsentOrRegular(Path); !Usable) {
        SayNoSettings(Path, Usable.Error());
        return std::nullopt;
    }
    TFileRead Read = ReadRegularFile(Path, MaxSettingsSize);
    switch (Read.Fault) {
    case EReadFault::None:
        return std::move(Read.Bytes);
    case EReadFault::TooLarge:
        SayNoSettings(Path, TSettingsText::tr("is larger than 1 MiB"));
        return std::nullopt;
    case EReadFault::System:
        if (!QFileInfo::exists(Path))
            return QByteArray();
        SayNoSettings(Path, TSettingsText::tr("cannot be read: %1").arg(Read.Reason));
        return std::nullopt;
    case EReadFault::Folder:
    case EReadFault::NotRegular:
        break;
    }
    SayNoSettings(Path, TSettingsText::tr("is not a regular file"));
    return std::nullopt;
}

} // namespace

std::unique_ptr<QSettings> OpenUserSettings() {
    const auto Path = UserSettingsFile();
    if (!Path)
        return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                           QStringLiteral("tonvale"), QStringLiteral("tonvale"));
    auto Bytes = SettingsBytes(*Path);
    if (!Bytes)
        return nullptr;
    auto Folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tonvale-settings-XXXXXX"));
    QFile Copy(TUserSettings::CopyIn(*Folder));
    if (!Folder->isValid() || !Copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        Copy.write(*Bytes) != Bytes->size() || !Copy.flush()) {
        static bool Said = false;
        SayOnce(Said, TSettingsText::tr("the settings were not used: no private copy could be made "
                                        "in %1")
                          .arg(ShownPath(QDir::tempPath())));
        return nullptr;
    }
    Copy.close();
    return std::make_unique<TUserSettings>(*Path, std::move(*Bytes), std::move(Folder));
}

} // namespace tonvale
