#include "ui/port_dialog/comselect.h"

#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "device/simple232.h"
#include "ui/boards/board_naming.h"
#include "ui/boards/board_place.h"
#include "ui/boards/identify_pulses.h"
#include "ui/line/line_status.h"
#include "ui/line/port_error_text.h"
#include "ui/port_dialog/port_list.h"
#include "ui/port_dialog/strfuncs.h"
#include "ui/widgets/form_font.h"
#include "ui/widgets/keyboard.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <string>
#include <vector>

namespace tonvale {

namespace {

constexpr int ClientWidth = 178;
constexpr int ClientHeight = 107;
constexpr QPoint DesignedPosition{373, 257};
constexpr int BaudRateDefaultIndex = 8; // "38400"
constexpr std::int32_t PortIfNoneSelected = 1;
constexpr std::int32_t BaudIfNoneSelected = 38400;
constexpr int LabelGap = 4; // kept between a widened label and its combo box

const QStringList BaudRates{"110",  "300",   "600",   "1200",  "2400",  "4800",
                            "9600", "19200", "38400", "57600", "115200"};

// An empty list says, in the list itself, why it may be empty.
void ExplainEmptyList(QComboBox& List) {
    const TComError Why = ComListError();
    QString Short = TfrmComSelect::tr("None found");
    QString Long = TfrmComSelect::tr("No serial port was found. %1").arg(NoPortsAdvice());
    if (Why.Fault == TComFault::Denied) {
        Short = TfrmComSelect::tr("No access");
        Long = TfrmComSelect::tr("No serial port may be opened: %1").arg(PortErrorText(Why));
    } else if (Why.Fault == TComFault::Busy) {
        Short = TfrmComSelect::tr("All in use");
        Long = TfrmComSelect::tr("Every serial port is held by another program: %1")
                   .arg(PortErrorText(Why));
    }
    List.setPlaceholderText(Short);
    // Rich text, so the tooltip wraps instead of running across the screen;
    // screen readers get the same words, and Shift+F1 shows them to the
    // keyboard.
    const QString Wrapped = QStringLiteral("<p>") + Long.toHtmlEscaped() + QStringLiteral("</p>");
    List.setToolTip(Wrapped);
    List.setWhatsThis(Wrapped);
    List.setAccessibleDescription(Long);
}

} // namespace

TfrmComSelect::TfrmComSelect(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      cbComPort(new TPortComboBox(this)), cbBaudRate(new TNamedComboBox(this)),
      lbComPort(new QLabel(this)), lbBaudRate(new QLabel(this)), btOK(new QPushButton(this)),
      btCancel(new QPushButton(this)), acNameBoard(new QAction(tr("Name this board..."), this)),
      acIdentify(new QAction(tr("Identify board"), this)) {
    CreateLayout();
    ConnectButtons();
    FormCreate(this);
}

void TfrmComSelect::CreateLayout() {
    setObjectName(QStringLiteral("frmComSelect"));
    setWindowTitle(tr("Select COM Port"));
    setFont(FormFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(ClientWidth, ClientHeight);
    move(DesignedPosition);

    const auto Label = [](QLabel* Control, const char* Name, const QString& Caption, int Top) {
        Control->setObjectName(QString::fromLatin1(Name));
        Control->setText(Caption);
        Control->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Control->setGeometry(8, Top, 57, 21);
    };
    Label(lbComPort, "lbComPort", tr("COM Port"), 8);
    Label(lbBaudRate, "lbBaudRate", tr("Baudrate"), 40);

    cbComPort->setObjectName(QStringLiteral("cbComPort"));
    cbComPort->setGeometry(80, 8, 89, 21);
    cbBaudRate->setObjectName(QStringLiteral("cbBaudRate"));
    cbBaudRate->setGeometry(80, 40, 89, 21);
    cbBaudRate->addItems(BaudRates);
    for (QLabel* Control : {lbComPort, lbBaudRate})
        WidenToFit(*Control, {Control->text()}, cbComPort->x() - LabelGap);
    // A screen reader names a combo box by its label, not by its value.
    lbComPort->setBuddy(cbComPort);
    cbComPort->setAccessibleName(tr("COM Port"));
    lbBaudRate->setBuddy(cbBaudRate);
    cbBaudRate->setAccessibleName(tr("Baud Rate"));

    // Neither is a default button, so Return in a combo box presses nothing;
    // on a focused button it presses that one.
    const auto Button = [](QPushButton* Control, const char* Name, const QString& Caption,
                           int Left) {
        Control->setObjectName(QString::fromLatin1(Name));
        Control->setText(Caption);
        Control->setAutoDefault(false);
        Control->setDefault(false);
        Control->setGeometry(Left, 72, 75, 25);
    };
    Button(btOK, "btOK", tr("OK"), 8);
    Button(btCancel, "btCancel", tr("Cancel"), 96);
    PressOnReturn({btOK, btCancel});

    setTabOrder(cbComPort, cbBaudRate);
    setTabOrder(cbBaudRate, btOK);
    setTabOrder(btOK, btCancel);
    acNameBoard->setObjectName(QStringLiteral("acNameBoard"));
    acIdentify->setObjectName(QStringLiteral("acIdentify"));
    cbComPort->addAction(acNameBoard);
    cbComPort->addAction(acIdentify);
    cbComPort->setContextMenuPolicy(Qt::ActionsContextMenu);
    cbComPort->setFocus();
}

void TfrmComSelect::ConnectButtons() {
    connect(btOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(acNameBoard, &QAction::triggered, this, &TfrmComSelect::NameBoardClick);
    connect(acIdentify, &QAction::triggered, this, &TfrmComSelect::IdentifyClick);
}

void TfrmComSelect::NameBoardClick() {
    if (cbComPort->currentIndex() < 0)
        return;
    const auto Port = static_cast<std::uint8_t>(cbComPort->currentData().toInt());
    const auto Found = IdentifyComPort(Port);
    QString Problem = tr("%1 leads to no device").arg(QString::fromStdString(ComPortName(Port)));
    bool Ok = false;
    TBoardNaming Naming;
    if (Found) {
        const TBoardBook Book = TBoardBook::Load();
        const TBoardRecord* Board = BoardOnPort(Book, Port);
        Naming.Name = QInputDialog::getText(
            this, tr("Name this board"),
            tr("Name of the board on %1:").arg(QString::fromStdString(ComPortName(Port))),
            QLineEdit::Normal, Board != nullptr ? Board->Name : QString(), &Ok);
        if (!Ok)
            return;
    }
    if (!Found || !NameBoard(*Found, Port, Naming, Problem)) {
        QMessageBox::warning(this, windowTitle(), tr("The board was not named: %1.").arg(Problem));
        return;
    }
    Refill(Port);
}

// The port is the dialog's for the pulses; OK waits until they are done.
void TfrmComSelect::IdentifyClick() {
    if (cbComPort->currentIndex() < 0)
        return;
    const auto Port = static_cast<std::uint8_t>(cbComPort->currentData().toInt());
    struct TRun : QObject {
        using QObject::QObject;
        TFPGACOMBase Link;
        TFPGADAP Dap{Link};
    };
    auto* Run = new TRun(this);
    if (!Run->Link.Open(Port)) {
        QMessageBox::warning(this, windowTitle(), PortProblemText(Run->Link.Status()));
        delete Run;
        return;
    }
    Run->Dap.SetAddress(DapAddress);
    const TBoardBook Book = TBoardBook::Load();
    const TBoardRecord* Board = BoardOnPort(Book, Port);
    btOK->setEnabled(false);
    acIdentify->setEnabled(false);
    PulseMute(
        *Run, [Run](bool Muted) { Run->Dap.SetMute(Muted); }, Board != nullptr && Board->Muted,
        [this, Run] {
            Run->deleteLater();
            btOK->setEnabled(true);
            acIdentify->setEnabled(true);
        });
}

void TfrmComSelect::Refill(std::int32_t Port) {
    const int Baud = cbBaudRate->currentIndex();
    FormCreate(this);
    cbBaudRate->setCurrentIndex(Baud);
    const int Index = cbComPort->findData(Port);
    cbComPort->setCurrentIndex(Index >= 0 ? Index : 0);
}

void TfrmComSelect::FormCreate(QObject* /*Sender*/) {
    cbComPort->clear();
    std::string List;
    ListComPorts(List);
    std::vector<std::uint8_t> Ports;
    while (!List.empty()) {
        std::string Head;
        SplitFirst(List, ',', List, Head);
        if (!Head.empty())
            Ports.push_back(static_cast<std::uint8_t>(QString::fromStdString(Head).toInt()));
    }
    // The named boards first, by name, then the other ports as they come.
    const TBoardBook Book = TBoardBook::Load();
    for (const bool Named : {true, false})
        for (const std::uint8_t Port : Ports) {
            const TBoardRecord* Board = BoardOnPort(Book, Port);
            if (Named && Board != nullptr)
                cbComPort->AddPort(Port, Board->Name, Board->IdentityText);
            else if (!Named && Board == nullptr)
                cbComPort->AddPort(Port);
        }
    // The combo box selects its first item by itself; no port is chosen yet.
    cbComPort->setCurrentIndex(-1);
    if (cbComPort->count() == 0)
        ExplainEmptyList(*cbComPort);
    cbBaudRate->setCurrentIndex(BaudRateDefaultIndex);
}

void TfrmComSelect::SetSelection(std::int32_t Port, std::int32_t Baud) {
    const int PortIndex = cbComPort->findData(Port);
    // An empty list has no item 0, which leaves nothing selected.
    cbComPort->setCurrentIndex(PortIndex >= 0 ? PortIndex : 0);
    if (Baud == -1)
        return;
    const int BaudIndex = cbBaudRate->findText(QString::number(Baud));
    if (BaudIndex < 0)
        return;
    cbBaudRate->setCurrentIndex(BaudIndex);
    cbBaudRate->setEnabled(false);
}

void TfrmComSelect::GetSelection(std::int32_t& Port, std::int32_t& Baud) const {
    Port = PortIfNoneSelected;
    Baud = BaudIfNoneSelected;
    if (cbComPort->currentIndex() >= 0)
        Port = cbComPort->currentData().toInt();
    if (cbBaudRate->currentIndex() >= 0)
        Baud = cbBaudRate->currentText().toInt();
}

void TfrmComSelect::reject() {
    done(mrCancel);
}

TComSelectDialog::TComSelectDialog(QObject* Owner)
    : QObject(Owner), FForm(std::make_unique<TfrmComSelect>()) {}

TComSelectDialog::~TComSelectDialog() = default;

bool TComSelectDialog::Execute(std::int32_t& Port, std::int32_t& Baud) {
    FForm->SetSelection(Port, Baud);
    const int ModalResult = FForm->exec();
    FForm->GetSelection(Port, Baud);
    return ModalResult == mrOk;
}

bool SelectComPort(std::int32_t& Port, std::int32_t& Baud) {
    TComSelectDialog Dialog;
    return Dialog.Execute(Port, Baud);
}

} // namespace tonvale
