/*
 * Picks a font face with a fallback, and stretches controls by measuring texts in the font they
 * already have, so set the font before widening.
 */
#include "ui/widgets/form_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace tonvale {

QFont FormFont(const QString& Family, int Pixels) {
    QFont Font = QFontDatabase::hasFamily(Family)
                     ? QFont(Family)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    Font.setPixelSize(Pixels);
    return Font;
}

void WidenToFit(QWidget& Control, const QStringList& Texts, int MaxRight) {
    const QFontMetrics Metrics(Control.font());
    int Needed = Control.width();
    for (const QString& Text : Texts) {
        const QRect Ink = Metrics.boundingRect(Text);
        Needed = std::max({Needed, Metrics.horizontalAdvance(Text), Ink.x() + Ink.width()});
    }
    // The outer max beats the limit: a control 100 wide at x 20 with MaxRight 90 stays 100, not
    // 70.
    const int Width = std::max(Control.width(), std::min(Needed, MaxRight - Control.x()));
    Control.resize(Width, Control.height());
}

} // namespace tonvale
