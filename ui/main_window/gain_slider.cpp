#include "ui/main_window/gain_slider.h"

#include "ui/tuning/gain_scale.h"
#include "ui/widgets/accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace tonvale {

namespace {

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

// The slider as a range in dB, top end +12.0, with Increase and Decrease
// acting on the gain.
class TGainSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TGainSliderAccessible(QSlider* Slider)
        : QAccessibleWidget(Slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Value)
            return SpokenGain(slider()->value());
        return QAccessibleWidget::text(Kind);
    }

    QVariant currentValue() const override { return GainDb(slider()->value()); }
    void setCurrentValue(const QVariant& Value) override {
        slider()->setValue(PositionOfGain(Value.toDouble()));
    }
    QVariant maximumValue() const override { return GainDb(slider()->minimum()); }
    QVariant minimumValue() const override { return GainDb(slider()->maximum()); }
    QVariant minimumStepSize() const override {
        return slider()->singleStep() / static_cast<double>(TenthsPerDb);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                                << QAccessibleActionInterface::decreaseAction();
    }
    void doAction(const QString& Action) override {
        // A smaller position is more gain.
        if (Action == QAccessibleActionInterface::increaseAction())
            slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (Action == QAccessibleActionInterface::decreaseAction())
            slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
            QAccessibleWidget::doAction(Action);
    }
    QStringList keyBindingsForAction(const QString& Action) const override {
        if (Action == QAccessibleActionInterface::increaseAction())
            return {QStringLiteral("Up")};
        if (Action == QAccessibleActionInterface::decreaseAction())
            return {QStringLiteral("Down")};
        return QAccessibleWidget::keyBindingsForAction(Action);
    }

private:
    QSlider* slider() const { return static_cast<QSlider*>(widget()); }
};

QAccessibleInterface* GainSliderAccessible(const QString& /*ClassName*/, QObject* Object) {
    auto* Slider = qobject_cast<TGainSlider*>(Object);
    return Slider != nullptr ? new TGainSliderAccessible(Slider) : nullptr;
}

} // namespace

QStyle* NewGainGrooveStyle(QStyle* Base) {
    return new TGainGrooveStyle(Base);
}

TGainSlider::TGainSlider(QWidget* Parent) : QSlider(Qt::Vertical, Parent) {
    setRange(TopPosition, BottomPosition);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::NoTicks);
    // Minimum at the top, and every key, wheel and click moves the thumb the
    // way it looks: up is towards -120, that is more gain.
    setInvertedAppearance(true);
    setInvertedControls(true);
    setFocusPolicy(Qt::StrongFocus);
    // A fresh copy of the application's style; it goes with the window,
    // after the slider.
    QStyle* Groove = NewGainGrooveStyle(QStyleFactory::create(QApplication::style()->name()));
    Groove->setParent(window());
    setStyle(Groove);
    UseOwnAccessible<TGainSliderAccessible>(*this, GainSliderAccessible);
}

void TGainSlider::mousePressEvent(QMouseEvent* Event) {
    ++FPressed;
    emit InputBegins(EGainInput::Drag);
    QSlider::mousePressEvent(Event);
}

// A release whose press began nothing (the one after a double-click) ends
// nothing either.
void TGainSlider::mouseReleaseEvent(QMouseEvent* Event) {
    QSlider::mouseReleaseEvent(Event);
    if (FPressed == 0)
        return;
    --FPressed;
    emit InputEnds();
}

// Double-click is 0 dB, as on mixing desks' software: the position is set
// as Flat sets it, so the change event comes only when it really changes.
void TGainSlider::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) {
        QSlider::mouseDoubleClickEvent(Event);
        return;
    }
    // The press that came just before it, where the system sends one, was
    // no drag.
    for (; FPressed > 0; --FPressed)
        emit InputEnds();
    emit InputBegins(EGainInput::DoubleClick);
    setValue(0);
    emit InputEnds();
}

void TGainSlider::keyPressEvent(QKeyEvent* Event) {
    emit InputBegins(EGainInput::Keys);
    QSlider::keyPressEvent(Event);
    emit InputEnds();
}

void TGainSlider::wheelEvent(QWheelEvent* Event) {
    emit InputBegins(EGainInput::Wheel);
    QSlider::wheelEvent(Event);
    emit InputEnds();
}

} // namespace tonvale
