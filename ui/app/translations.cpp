#include "ui/app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace tonvale {

namespace {

// Qt's translations where its installation keeps them (Debian's
// qt6-translations-l10n), else beside the program (the Windows packages).
bool LoadQtTranslations(QTranslator& Translator, const QLocale& Language) {
    const QStringList Folders{
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& Folder : Folders)
        if (Translator.load(Language, QStringLiteral("qtbase"), QStringLiteral("_"), Folder))
            return true;
    return false;
}

} // namespace

TTranslations::TTranslations(const QLocale& Language) {
    // The program's own are built into it (qt_add_translations).
    FOwnLoaded = FOwn.load(Language, QStringLiteral("tonvale"), QStringLiteral("_"),
                           QStringLiteral(":/tonvale/i18n"));
    if (FOwnLoaded)
        QCoreApplication::installTranslator(&FOwn);
    FQtLoaded = LoadQtTranslations(FQt, Language);
    if (FQtLoaded)
        QCoreApplication::installTranslator(&FQt);
}

TTranslations::~TTranslations() {
    if (FOwnLoaded)
        QCoreApplication::removeTranslator(&FOwn);
    if (FQtLoaded)
        QCoreApplication::removeTranslator(&FQt);
}

} // namespace tonvale
