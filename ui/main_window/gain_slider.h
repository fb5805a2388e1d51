#pragma once

// The band sliders as desktop users expect them: a groove that fills from
// the bottom up to the thumb, double-click for 0 dB, and a screen reader's
// view in dB instead of the inverted positions.

#include <QSlider>

class QStyle;

namespace tonvale {

// How the user moves a slider, for the undo history: a drag (or a click on
// the groove) lasts from press to release, each key press and wheel turn is
// one input of a run, a double-click sets 0 dB.
enum class EGainInput { Drag, Keys, Wheel, DoubleClick };

// Range -120 to 120 in tenths of a dB, minimum at the top, steps of 1 and
// 2, no ticks. The window names it and gives it its labels.
class TGainSlider final : public QSlider {
    Q_OBJECT

public:
    explicit TGainSlider(QWidget* Parent);

signals:
    // Around each input of the user's; every InputBegins gets its InputEnds.
    void InputBegins(EGainInput Input);
    void InputEnds();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    int FPressed = 0; // buttons held down since their InputBegins
};

// Base, drawn so that a gain slider's groove fills from the bottom up to the
// thumb; takes ownership of Base.
QStyle* NewGainGrooveStyle(QStyle* Base);

} // namespace tonvale
