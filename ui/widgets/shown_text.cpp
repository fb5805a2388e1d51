#include "ui/widgets/shown_text.h"

#include <QDir>
#include <QLocale>

namespace tonvale {

QString Escaped(QStringView Text) {
    QString Shown;
    Shown.reserve(Text.size());
    for (const QChar C : Text) {
        // Other_Control is exactly C0, DEL and C1.
        if (C.category() != QChar::Other_Control) {
            Shown += C;
            continue;
        }
        switch (C.unicode()) {
        case u'\t':
            Shown += QStringLiteral("\\t");
            break;
        case u'\n':
            Shown += QStringLiteral("\\n");
            break;
        case u'\r':
            Shown += QStringLiteral("\\r");
            break;
        default:
            Shown += QStringLiteral("\\x%1").arg(C.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return Shown;
}

QString EscapedCut(QStringView Text, qsizetype Max) {
    if (Text.size() <= Max)
        return Escaped(Text);
    // Grouped as people read a count, whatever the user's locale.
    return Escaped(Text.left(Max)) + QStringLiteral("... (%1 characters)")
                                         .arg(QLocale(QLocale::English).toString(Text.size()));
}

QString ShownPath(const QString& Path) {
    return Escaped(QDir::toNativeSeparators(Path));
}

} // namespace tonvale
