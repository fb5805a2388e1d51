#pragma once

// What a screen reader learns of the gain sliders: the gain in dB, with
// Increase raising it, not the slider's inverted positions.

#include <QString>

class QComboBox;
class QLabel;
class QSlider;

namespace tonvale {

// Installs the accessible interface of the gain sliders; once per process.
void InstallAccessibility();

// Makes Slider, marked as a gain slider, use the gain sliders' interface.
void RenewGainSliderInterface(QSlider& Slider);

// Label becomes the combo box's label, and Name its accessible name (Qt
// names a combo box by its current text on Linux).
void NameComboByLabel(QComboBox& Combo, QLabel& Label, const QString& Name);

// A slider position as a screen reader says it: "+6.0 dB", "-0.5 dB",
// "0.0 dB", with the locale's decimal separator.
QString SpokenGain(int Position);

} // namespace tonvale
