#pragma once

// The band sliders as desktop users expect them: a groove that fills from
// the bottom up to the thumb, double-click for 0 dB, and a screen reader's
// view in dB instead of the inverted positions.

#include <QSlider>

class QStyle;

namespace tonvale {

// Range -120 to 120 in tenths of a dB, minimum at the top, steps of 1 and
// 2, no ticks. The window names it and gives it its labels.
class TGainSlider final : public QSlider {
    Q_OBJECT

public:
    explicit TGainSlider(QWidget* Parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
};

// Base, drawn so that a gain slider's groove fills from the bottom up to the
// thumb; takes ownership of Base.
QStyle* NewGainGrooveStyle(QStyle* Base);

} // namespace tonvale
