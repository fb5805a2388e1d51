#pragma once

// Our controls give screen readers interfaces of their own. Qt keeps an
// object's interface once made, and makes one whenever something asks, even
// while the control is still being built and does not look like ours yet.

#include <QAccessible>

namespace tonvale {

// Installs Factory once per process, and drops an interface that Object got
// before it was ours, so the next query makes a TOurs.
template <typename TOurs>
void UseOwnAccessible(QObject& Object, QAccessible::InterfaceFactory Factory) {
    static const bool Installed = (QAccessible::installFactory(Factory), true);
    (void)Installed;
    QAccessibleInterface* Current = QAccessible::queryAccessibleInterface(&Object);
    if (Current != nullptr && dynamic_cast<TOurs*>(Current) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Current));
}

} // namespace tonvale
