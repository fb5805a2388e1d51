#include "ui/app/console.h"

#include "ui/widgets/shown_text.h"

#include <QStringList>

namespace tonvale {

namespace {

QtMessageHandler Previous = nullptr;

// Qt's own output, with the message's controls escaped.
void EscapeMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Previous != nullptr)
        Previous(Type, Context, Escaped(Text));
}

} // namespace

void PrintText(std::FILE* Stream, const QString& Text) {
    QStringList Lines = Text.split(u'\n');
    for (QString& Line : Lines)
        Line = Escaped(Line);
    WriteText(Stream, Lines.join(u'\n') + u'\n');
}

void PrintLine(std::FILE* Stream, const QString& Text) {
    QString Line = Text;
    Line.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), ' ');
    WriteText(Stream, QStringLiteral("tonvale: %1\n").arg(Escaped(Line)));
}

void EscapeLogLines() {
    Previous = qInstallMessageHandler(EscapeMessage);
}

} // namespace tonvale
