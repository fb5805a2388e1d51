#include "ui/port_dialog/port_list.h"

#include "device/simple232.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/shown_text.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace tonvale {

namespace {

constexpr int DeviceRole = Qt::UserRole + 1;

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
        State.expanded = combo()->view()->isVisible();
        State.collapsed = !State.expanded;
        return State;
    }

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

QAccessibleInterface* NamedComboAccessible(const QString& /*ClassName*/, QObject* Object) {
    auto* Combo = qobject_cast<TNamedComboBox*>(Object);
    return Combo != nullptr ? new TNamedComboAccessible(Combo) : nullptr;
}

// The popup's items read "COMn  <device>"; the model keeps "COMn".
class TDeviceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const QString Device = Index.data(DeviceRole).toString();
        if (!Device.isEmpty())
            Option->text += QStringLiteral("  ") + Device;
    }
};

// Qt sizes the popup before it knows how long its lines have grown; once it
// shows, it is widened to the longest one.
class TWidePopup final : public QObject {
public:
    explicit TWidePopup(QAbstractItemView* View) : QObject(View) { View->installEventFilter(this); }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::Show)
            return false;
        auto* View = static_cast<QAbstractItemView*>(Watched);
        QWidget* Popup = View->window();
        const int Needed = View->sizeHintForColumn(0) + Popup->width() - View->viewport()->width();
        if (Popup->width() < Needed)
            Popup->resize(Needed, Popup->height());
        return false;
    }
};

} // namespace

TNamedComboBox::TNamedComboBox(QWidget* Parent) : QComboBox(Parent) {
    UseOwnAccessible<TNamedComboAccessible>(*this, NamedComboAccessible);
}

TPortComboBox::TPortComboBox(QWidget* Parent) : TNamedComboBox(Parent) {
    setItemDelegate(new TDeviceDelegate(this));
    new TWidePopup(view());
}

void TPortComboBox::AddPort(std::uint8_t Port, const QString& Board, const QString& Identity) {
    const QString Name = QString::fromStdString(ComPortName(Port));
    addItem(Board.isEmpty() ? Name : tr("%1 - %2").arg(Board, Name), int{Port});
    const int Index = count() - 1;
    // A USB adapter names itself: its product string may hold anything.
    setItemData(Index, Escaped(QString::fromStdString(ComPortDevice(Port))), DeviceRole);
    setItemData(Index, Board.isEmpty() ? PopupText(Index) : Escaped(Identity), Qt::ToolTipRole);
    if (!Board.isEmpty())
        setItemData(Index, Escaped(Identity), Qt::AccessibleDescriptionRole);
}

QString TPortComboBox::PopupText(int Index) const {
    const QString Device = itemData(Index, DeviceRole).toString();
    const QString Name = itemText(Index);
    return Device.isEmpty() ? Name : Name + QStringLiteral("  ") + Device;
}

// With no port shown, the box's own tooltip (an empty list's reason) shows.
bool TPortComboBox::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip || currentIndex() < 0)
        return TNamedComboBox::event(Event);
    QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(),
                       currentData(Qt::ToolTipRole).toString(), this);
    return true;
}

} // namespace tonvale
