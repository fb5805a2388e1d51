#pragma once

// Keys that desktop users expect of push buttons.

#include <initializer_list>

class QPushButton;

namespace tonvale {

// Return and Enter press the button while it has the focus, as Space does.
// No button becomes a default button: Return elsewhere presses nothing.
void PressOnReturn(std::initializer_list<QPushButton*> Buttons);

} // namespace tonvale
