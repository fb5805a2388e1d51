#pragma once

// What a screen reader learns of the window's controls: of the gain sliders,
// the gain in dB with Increase raising it, not the slider's inverted
// positions; of the dialog's combo boxes, the names of their labels.

#include <QString>

class QComboBox;
class QLabel;
class QSlider;

namespace tonvale {

// Makes Slider, marked as a gain slider, use the gain sliders' interface.
void RenewGainSliderInterface(QSlider& Slider);

// Label becomes the combo box's label, and Name its accessible name (Qt
// names a combo box by its current text on Linux).
void NameComboByLabel(QComboBox& Combo, QLabel& Label, const QString& Name);

} // namespace tonvale
