/*
 * Gives Qt's accessibility layer its own interfaces for gain sliders and marked combo boxes.
 * Factory picks the class for an object and returns nullptr for the rest. Each public function
 * installs Factory and then drops an unsuitable interface made earlier, so the mark that Factory
 * looks for must be on the object by then. The interfaces store no values: they read the live
 * widget at each query and act on it directly. Positions run against gain, so a conversion between
 * the two flips the sign.
 */
#include "ui/accessibility.h"

#include "ui/gain_slider.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSlider>

namespace tonvale {

namespace {

// Ten positions make one dB, so one position is 0.1 dB.
constexpr double PositionsPerDb = 10.0;

double GainDb(int Position) {
    // -Position first, so position 0 is +0 dB.
    return static_cast<double>(-Position) / PositionsPerDb;
}

// A slider position as a screen reader says it: "+6.0 dB", "-0.5 dB",
// "0.0 dB", with the locale's decimal separator.
QString SpokenGain(int Position) {
    const QLocale Locale;
    const QString Number = Locale.toString(GainDb(Position), 'f', 1);
    // toString writes a minus sign but no plus, so the plus is added here for positions below 0:
    // -60 gives 6.0 and is spoken as +6.0 dB.
    return (Position < 0 ? Locale.positiveSign() + Number : Number) + QStringLiteral(" dB");
}

// The slider as a range in dB, top end +12.0, with Increase and Decrease
// acting on the gain.
class TGainSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TGainSliderAccessible(QSlider* Slider)
        : QAccessibleWidget(Slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        // Qt finds the value interface only through this cast; without it a screen reader would
        // get the slider's text but no range and no way to set a value.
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
        // Rounds to the nearest position: 6.04 dB becomes -60.4 and then -60. setValue keeps the
        // result within the slider's range.
        slider()->setValue(qRound(-Value.toDouble() * PositionsPerDb));
    }
    // The ends swap because the lowest position is the highest gain: position -120 is +12.0 dB.
    QVariant maximumValue() const override { return GainDb(slider()->minimum()); }
    QVariant minimumValue() const override { return GainDb(slider()->maximum()); }
    // A step is a distance, not a position, so it keeps its sign: a singleStep of 5 is 0.5 dB.
    QVariant minimumStepSize() const override { return slider()->singleStep() / PositionsPerDb; }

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

constexpr const char* NamedComboProperty = "tonvaleNamedCombo";

// A drop-down list named by its label, its value the chosen item; its one
// child is the popup list, as in Qt's own.
class TNamedComboAccessible final : public QAccessibleWidget {
public:
    explicit TNamedComboAccessible(QComboBox* Combo)
        : QAccessibleWidget(Combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.expandable = true;
        // view() is the popup's list, which is visible only while the popup is open.
        State.expanded = combo()->view()->isVisible();
        State.collapsed = !State.expanded;
        return State;
    }

    // childCount, child and indexOfChild must agree: index 0 is the popup's view, and another
    // index or object gives nullptr or -1.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int Index) const override {
        return Index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return Child != nullptr && Child->object() == combo()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::showMenuAction()
                                                << QAccessibleActionInterface::pressAction();
    }
    void doAction(const QString& Action) override {
        if (Action == QAccessibleActionInterface::showMenuAction() ||
            Action == QAccessibleActionInterface::pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(Action);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString& /*ClassName*/, QObject* Object) {
    // Qt may ask about one object under several class names, so the object itself is tested.
    // Returning nullptr lets Qt go on to its own interfaces.
    if (auto* Slider = qobject_cast<QSlider*>(Object); Slider != nullptr && IsGainSlider(*Slider))
        return new TGainSliderAccessible(Slider);
    if (auto* Combo = qobject_cast<QComboBox*>(Object);
        Combo != nullptr && Combo->property(NamedComboProperty).toBool())
        return new TNamedComboAccessible(Combo);
    return nullptr;
}

// Qt keeps an object's interface once made; one made before the object was
// marked as ours is dropped, so the next query uses ours.
template <typename TOurs> void RenewInterface(QObject& Object) {
    // The query makes an interface if there is none yet. With the mark set and Factory installed
    // that one is already ours, so the cast succeeds and nothing is dropped.
    QAccessibleInterface* Current = QAccessible::queryAccessibleInterface(&Object);
    if (Current != nullptr && dynamic_cast<TOurs*>(Current) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Current));
}

// The factory goes in once per process, before the first interface is made.
void InstallAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)Installed;
}

} // namespace

void NameComboByLabel(QComboBox& Combo, QLabel& Label, const QString& Name) {
    // The mark comes first, because RenewInterface queries at once and Factory reads the property
    // then.
    Combo.setProperty(NamedComboProperty, true);
    InstallAccessibility();
    RenewInterface<TNamedComboAccessible>(Combo);
    Label.setBuddy(&Combo);
    Combo.setAccessibleName(Name);
}

// IsGainSlider must already hold for Slider; otherwise Factory passes it over and Qt's own
// interface is made again.
void RenewGainSliderInterface(QSlider& Slider) {
    InstallAccessibility();
    RenewInterface<TGainSliderAccessible>(Slider);
}

} // namespace tonvale
