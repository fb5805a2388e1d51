#include "ui/files/user_settings.h"

#include "ui/files/user_files.h"
#include "ui/files/user_files_platform.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <utility>

namespace tonvale {
namespace {

struct TSettingsText {
    Q_DECLARE_TR_FUNCTIONS(UserSettings)
};

void SayNoSettings(const QString& Path, const QString& Found) {
    static bool Said = false;
    if (std::exchange(Said, true))
        return;
    std::fputs(TSettingsText::tr("tonvale: the settings file %1 %2; running without stored "
                                 "settings\n")
                   .arg(QDir::toNativeSeparators(Path), Found)
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
}

} // namespace

std::unique_ptr<QSettings> OpenUserSettings() {
    const auto Path = UserSettingsFile();
    if (!Path)
        return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                           QStringLiteral("tonvale"), QStringLiteral("tonvale"));
    if (const auto Found = NotAbsentOrRegular(*Path)) {
        SayNoSettings(*Path, *Found);
        return nullptr;
    }
    return std::make_unique<QSettings>(*Path, QSettings::IniFormat);
}

} // namespace tonvale
