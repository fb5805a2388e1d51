#include "ui/app/console.h"

namespace tonvale {

void PrintText(std::FILE* Stream, const QString& Text) {
    std::fputs((Text + u'\n').toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

void PrintLine(std::FILE* Stream, const QString& Text) {
    QString Line = Text;
    Line.replace(QStringLiteral("\n\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), ' ');
    std::fputs(QStringLiteral("tonvale: %1\n").arg(Line).toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

} // namespace tonvale
