#pragma once

// The band sliders as desktop users expect them: a groove that fills from
// the bottom up to the thumb, double-click for 0 dB, and a screen reader's
// view in dB instead of the inverted positions.

#include <QString>

class QLabel;
class QSlider;
class QStyle;

namespace tonvale {

// Range -120 to 120 in tenths of a dB, minimum at the top, steps of 1 and
// 2, no ticks; Name is the accessible name ("300 Hz gain"), and Header and
// Gain become the slider's labels.
void SetUpGainSlider(QSlider& Slider, const QString& Name, QLabel& Header, QLabel& Gain);

// True for a slider set up by SetUpGainSlider.
bool IsGainSlider(const QSlider& Slider);

// Base, drawn so that a gain slider's groove fills from the bottom up to the
// thumb; takes ownership of Base.
QStyle* NewGainGrooveStyle(QStyle* Base);

} // namespace tonvale
