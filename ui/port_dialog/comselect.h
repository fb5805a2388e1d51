#pragma once

// The modal "Select COM Port" dialog: the COM ports 1 to 9 that can be opened
// now and a fixed list of baud rates, with the caller's values preselected.

#include "ui/port_dialog/port_list.h"

#include <QDialog>
#include <QObject>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace tonvale {

// Modal results of the dialog's buttons. The close box and Escape give
// mrCancel as well.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TfrmComSelect : public QDialog {
    Q_OBJECT

public:
    // Builds the layout and runs FormCreate, which probes the ports.
    explicit TfrmComSelect(QWidget* Parent = nullptr);

    // Fills the port list with the ports that open now; selects "38400".
    void FormCreate(QObject* Sender);
    // Selects Port, else the first port; unless Baud is -1, selects Baud and
    // locks the baud list when it holds that rate.
    void SetSelection(std::int32_t Port, std::int32_t Baud);
    // The selection, with port 1 and 38400 baud where nothing is selected.
    void GetSelection(std::int32_t& Port, std::int32_t& Baud) const;

    // The close box and Escape close the dialog as Cancel does.
    void reject() override;

    // The controls, public like a designed form's.
    TPortComboBox* const cbComPort;
    QComboBox* const cbBaudRate;
    QLabel* const lbComPort;
    QLabel* const lbBaudRate;
    QPushButton* const btOK;
    QPushButton* const btCancel;
    // In the port list's context menu, for the port chosen in it: "Name this
    // board..." and "Identify board".
    QAction* const acNameBoard;
    QAction* const acIdentify;

private:
    void CreateLayout();
    void ConnectButtons();
    void NameBoardClick();
    void IdentifyClick();
    // The list again, with Port chosen.
    void Refill(std::int32_t Port);
};

// The form as a modal dialog that can be run once.
class TComSelectDialog : public QObject {
    Q_OBJECT

public:
    explicit TComSelectDialog(QObject* Owner = nullptr);
    ~TComSelectDialog() override;

    // Preselects Port and Baud, shows the form modally and reads the selection
    // back into both, however the dialog was closed. True for OK.
    bool Execute(std::int32_t& Port, std::int32_t& Baud);

private:
    // A top-level widget cannot take a plain QObject as its parent, so the
    // dialog owns its form by pointer.
    std::unique_ptr<TfrmComSelect> FForm;
};

// Asks for the port in a freshly built dialog. True when the user pressed OK;
// Port and Baud hold the dialog's selection either way.
bool SelectComPort(std::int32_t& Port, std::int32_t& Baud);

} // namespace tonvale
