#include "ui/app/console.h"

namespace tonvale {

void PrintText(std::FILE* Stream, const QString& Text) {
    WriteText(Stream, Text + u'\n');
}

void PrintLine(std::FILE* Stream, const QString& Text) {
    QString Line = Text;
    Line.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), ' ');
    WriteText(Stream, QStringLiteral("tonvale: %1\n").arg(Line));
}

} // namespace tonvale
