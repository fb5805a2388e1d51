#pragma once

// The program's texts in the system's language (on Linux LANGUAGE,
// LC_MESSAGES and LANG, on Windows the user's display language), and Qt's own
// for its dialogs and key names; English, the texts of the sources, where
// there is no translation.

#include <QLocale>
#include <QTranslator>

namespace tonvale {

class TTranslations {
public:
    // Installed into the application, which must exist, for as long as this
    // object lives.
    explicit TTranslations(const QLocale& Language = QLocale::system());
    ~TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    // Whether the program's own texts of Language were found.
    bool Translated() const { return FOwnLoaded; }

private:
    QTranslator FOwn;
    QTranslator FQt;
    bool FOwnLoaded = false;
    bool FQtLoaded = false;
};

} // namespace tonvale
