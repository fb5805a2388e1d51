#pragma once

// Keys that desktop users expect of push buttons and of a program's windows.

#include <initializer_list>

class QPushButton;
class QWidget;

namespace tonvale {

// Return and Enter press the button while it has the focus, as Space does.
// No button becomes a default button: Return elsewhere presses nothing.
void PressOnReturn(std::initializer_list<QPushButton*> Buttons);

// From's actions, with their shortcuts, work in Other's window as well: the
// ones it has now and any added to it later.
void ShareActions(QWidget& From, QWidget& Other);

} // namespace tonvale
