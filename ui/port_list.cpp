#include "ui/port_list.h"

#include "device/simple232.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <cstdint>

namespace tonvale {

namespace {

constexpr int DeviceRole = Qt::UserRole + 1;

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

// The closed box's tooltip names the device of the port it shows.
class TCurrentDeviceTip final : public QObject {
public:
    explicit TCurrentDeviceTip(QComboBox* Ports) : QObject(Ports) {
        Ports->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::ToolTip)
            return false;
        auto* Ports = static_cast<QComboBox*>(Watched);
        // With no port shown, the box's own tooltip (an empty list's reason) shows.
        if (Ports->currentIndex() < 0)
            return false;
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(),
                           Ports->currentData(Qt::ToolTipRole).toString(), Ports);
        return true;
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

QString PortPopupText(const QComboBox& Ports, int Index) {
    const QString Device = Ports.itemData(Index, DeviceRole).toString();
    const QString Name = Ports.itemText(Index);
    return Device.isEmpty() ? Name : Name + QStringLiteral("  ") + Device;
}

void ShowPortDevices(QComboBox& Ports) {
    for (int I = 0; I < Ports.count(); ++I) {
        const auto Port = static_cast<std::uint8_t>(Ports.itemData(I).toInt());
        const QString Device = QString::fromStdString(ComPortDevice(Port));
        Ports.setItemData(I, Device, DeviceRole);
        Ports.setItemData(I, PortPopupText(Ports, I), Qt::ToolTipRole);
    }
    if (!Ports.property("tonvaleDevicesShown").toBool()) {
        Ports.setProperty("tonvaleDevicesShown", true);
        Ports.setItemDelegate(new TDeviceDelegate(&Ports));
        new TCurrentDeviceTip(&Ports);
        new TWidePopup(Ports.view());
    }
}

} // namespace tonvale
