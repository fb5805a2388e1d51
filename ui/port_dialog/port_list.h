#pragma once

// The port dialog's drop-down lists. A screen reader names each by its label
// (Qt names a combo box by its current text on Linux), and the port list
// says which device each COMn is: the closed box shows "COMn", its popup and
// tooltip "COMn  /dev/ttyUSB0  FT232R USB UART A50285BI".

#include <QComboBox>

#include <cstdint>

namespace tonvale {

// A drop-down list whose accessible name, set by the form, stays its name;
// its value is the chosen item.
class TNamedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TNamedComboBox(QWidget* Parent);
};

class TPortComboBox final : public TNamedComboBox {
    Q_OBJECT

public:
    explicit TPortComboBox(QWidget* Parent);

    // Adds "COM<Port>" ("Kitchen - COM3" for a named board), which carries
    // Port, and looks up the device it stands for now for the popup and the
    // tooltip; a board's identity is its tooltip and accessible description.
    void AddPort(std::uint8_t Port, const QString& Board = {}, const QString& Identity = {});
    // What the popup and the tooltip show for item Index.
    QString PopupText(int Index) const;

protected:
    // The closed box's tooltip names the device of the port it shows.
    bool event(QEvent* Event) override;
};

} // namespace tonvale
