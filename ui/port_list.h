#pragma once

// The port list says which device each COMn is: the closed combo box shows
// "COMn", its popup and tooltip "COMn  /dev/ttyUSB0  FT232R USB UART A50285BI".

#include <QString>

class QComboBox;

namespace tonvale {

// For every item of Ports, whose number is attached to it, looks up the
// device and shows it in the popup and the tooltips. The items' texts and
// numbers stay as they are.
void ShowPortDevices(QComboBox& Ports);

// What the popup and the tooltip show for item Index.
QString PortPopupText(const QComboBox& Ports, int Index);

} // namespace tonvale
