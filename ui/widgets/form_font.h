#pragma once

// Fonts and text fitting for the forms, which are laid out in pixels for
// fonts that a Linux desktop rarely has.

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace tonvale {

// The designed face at Pixels pixels where it is installed, else the
// desktop's own sans-serif face at that size. Pixel sizes keep the text in
// proportion to the pixel layout at any screen scaling.
QFont FormFont(const QString& Family, int Pixels);

// Widens Control so that the widest of Texts fits in its font, but never past
// MaxRight, where the next control begins. Never narrows it.
void WidenToFit(QWidget& Control, const QStringList& Texts, int MaxRight);

} // namespace tonvale
