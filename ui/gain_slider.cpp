#include "ui/gain_slider.h"

#include "ui/accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace tonvale {

namespace {

constexpr const char* GainSliderProperty = "tonvaleGainSlider";

// Positions grow downwards (-120 is the top, +12 dB), so a style fills the
// groove from the top to the thumb: less fill for more gain. Drawn mirrored
// (value and direction both flipped), the thumb stays where it is and the
// fill runs from the bottom up to it. Input uses the unmirrored geometry,
// which is the same.
class TGainGrooveStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                            QPainter* Painter, const QWidget* Widget) const override {
        const auto* Slider = qstyleoption_cast<const QStyleOptionSlider*>(Option);
        if (Control != CC_Slider || Slider == nullptr) {
            QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
            return;
        }
        QStyleOptionSlider Mirrored = *Slider;
        Mirrored.sliderPosition = Slider->minimum + Slider->maximum - Slider->sliderPosition;
        Mirrored.sliderValue = Slider->minimum + Slider->maximum - Slider->sliderValue;
        Mirrored.upsideDown = !Slider->upsideDown;
        QProxyStyle::drawComplexControl(Control, &Mirrored, Painter, Widget);
    }
};

// Double-click is 0 dB, as on mixing desks' software: the position is set
// as Flat sets it, so the change event comes only when it really changes.
class TDoubleClickToZero final : public QObject {
public:
    explicit TDoubleClickToZero(QSlider* Slider) : QObject(Slider) {
        Slider->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::MouseButtonDblClick ||
            static_cast<QMouseEvent*>(Event)->button() != Qt::LeftButton)
            return false;
        static_cast<QSlider*>(Watched)->setValue(0);
        return true;
    }
};

} // namespace

QStyle* NewGainGrooveStyle(QStyle* Base) {
    return new TGainGrooveStyle(Base);
}

void SetUpGainSlider(QSlider& Slider, const QString& Name, QLabel& Header, QLabel& Gain) {
    Slider.setProperty(GainSliderProperty, true);
    RenewGainSliderInterface(Slider);
    Slider.setOrientation(Qt::Vertical);
    Slider.setRange(-120, 120);
    Slider.setValue(0);
    Slider.setSingleStep(1);
    Slider.setPageStep(2);
    Slider.setTickPosition(QSlider::NoTicks);
    // Minimum at the top, and every key, wheel and click moves the thumb the
    // way it looks: up is towards -120, that is more gain.
    Slider.setInvertedAppearance(true);
    Slider.setInvertedControls(true);
    Slider.setFocusPolicy(Qt::StrongFocus);
    Slider.setAccessibleName(Name);
    Header.setBuddy(&Slider);
    Gain.setBuddy(&Slider);

    // A fresh copy of the application's style; it goes with the window.
    QStyle* Style = NewGainGrooveStyle(QStyleFactory::create(QApplication::style()->name()));
    Style->setParent(Slider.window());
    Slider.setStyle(Style);
    new TDoubleClickToZero(&Slider);
}

bool IsGainSlider(const QSlider& Slider) {
    return Slider.property(GainSliderProperty).toBool();
}

} // namespace tonvale
