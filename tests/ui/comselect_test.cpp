#include "device/simple232.h"
#include "nothing_cut.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"
#include "ui/port_dialog/comselect.h"
#include "ui_test_support.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolTip>

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::DialogAnswer;
using testing::PressKey;
using testing::PtyPair;

TfrmComSelect& FormOf(QWidget& Dialog) {
    auto* Form = qobject_cast<TfrmComSelect*>(&Dialog);
    if (Form == nullptr)
        throw std::logic_error("the modal dialog is not the port selection form");
    return *Form;
}

std::vector<std::pair<QString, int>> PortItems(const TfrmComSelect& Form) {
    std::vector<std::pair<QString, int>> Items;
    for (int I = 0; I < Form.cbComPort->count(); ++I)
        Items.emplace_back(Form.cbComPort->itemText(I), Form.cbComPort->itemData(I).toInt());
    return Items;
}

// COM1 and COM3 are pseudo-terminals; every other port leads nowhere.
class PortDialogTest : public ::testing::Test {
protected:
    PtyPair Line1;
    PtyPair Line3;
    ComEnvironment Ports{{1, Line1.SlavePath()}, {3, Line3.SlavePath()}};
};

TEST_F(PortDialogTest, ListsTheOpenablePortsAndLeavesThemClosed) {
    const TfrmComSelect Form;
    const std::vector<std::pair<QString, int>> Expected{{"COM1", 1}, {"COM3", 3}};
    EXPECT_EQ(PortItems(Form), Expected);
    EXPECT_EQ(Form.cbComPort->currentIndex(), -1);
    EXPECT_EQ(Form.cbBaudRate->currentText(), "38400");
    EXPECT_TRUE(Form.cbBaudRate->isEnabled());
    // Probing closed every port it opened.
    EXPECT_TRUE(OpenComPort(1));
    EXPECT_TRUE(CloseComPort());
}

// Above COM9 the list takes the ports that the system names, after the nine.
TEST_F(PortDialogTest, ListsAHigherPortThatTheSystemNamesAndPreselectsIt) {
    PtyPair Line12;
    Ports.Point(12, Line12.SlavePath());
    TfrmComSelect Form;
    const std::vector<std::pair<QString, int>> Expected{{"COM1", 1}, {"COM3", 3}, {"COM12", 12}};
    EXPECT_EQ(PortItems(Form), Expected);
    Form.SetSelection(12, 115200);
    EXPECT_EQ(Form.cbComPort->currentText(), "COM12");
    std::int32_t Port = 0;
    std::int32_t Baud = 0;
    Form.GetSelection(Port, Baud);
    EXPECT_EQ(Port, 12);
}

TEST_F(PortDialogTest, PreselectsAndReadsBack) {
    struct TCase {
        std::int32_t Port;
        std::int32_t Baud;
        const char* PortShown;
        const char* BaudShown;
        bool BaudLocked;
        std::int32_t PortRead;
        std::int32_t BaudRead;
    };
    const TCase Cases[] = {
        {3, -1, "COM3", "38400", false, 3, 38400},
        {7, -1, "COM1", "38400", false, 1, 38400}, // not listed: the first port
        {3, 115200, "COM3", "115200", true, 3, 115200},
        {3, 110, "COM3", "110", true, 3, 110},
        {3, 12345, "COM3", "38400", false, 3, 38400}, // not a listed rate
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(::testing::Message() << "Port " << Case.Port << ", Baud " << Case.Baud);
        TfrmComSelect Form;
        Form.SetSelection(Case.Port, Case.Baud);
        EXPECT_EQ(Form.cbComPort->currentText(), Case.PortShown);
        EXPECT_EQ(Form.cbBaudRate->currentText(), Case.BaudShown);
        EXPECT_EQ(Form.cbBaudRate->isEnabled(), !Case.BaudLocked);
        std::int32_t Port = 0;
        std::int32_t Baud = 0;
        Form.GetSelection(Port, Baud);
        EXPECT_EQ(Port, Case.PortRead);
        EXPECT_EQ(Baud, Case.BaudRead);
    }
}

// However the dialog is closed, the selection comes back; only OK says so.
TEST_F(PortDialogTest, EveryWayOfClosingHandsTheSelectionBack) {
    struct TCase {
        const char* How;
        std::function<void(QWidget&)> Close;
        bool Confirmed;
    };
    // The baud list is not locked here, so it takes a Tab stop of its own.
    const auto TabAndSpace = [](int Tabs) {
        for (int I = 0; I < Tabs; ++I)
            PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Space);
    };
    const TCase Cases[] = {
        {"OK", [&](QWidget&) { TabAndSpace(2); }, true},
        {"Cancel", [&](QWidget&) { TabAndSpace(3); }, false},
        {"close box", [](QWidget& D) { D.close(); }, false},
        {"Escape", [](QWidget&) { PressKey(Qt::Key_Escape); }, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.How);
        DialogAnswer Answer([&](QWidget& Dialog) {
            PressKey(Qt::Key_Down); // in the port list: COM1 becomes COM3
            Case.Close(Dialog);
        });
        std::int32_t Port = 9; // not listed, so COM1 is preselected
        std::int32_t Baud = 0; // not a rate of the list
        EXPECT_EQ(SelectComPort(Port, Baud), Case.Confirmed);
        EXPECT_TRUE(Answer.Answered());
        EXPECT_EQ(Port, 3);
        EXPECT_EQ(Baud, 38400);
    }
}

TEST_F(PortDialogTest, BuildsAFreshFormAndProbesAgainOnEveryCall) {
    const std::vector<std::pair<QString, int>> Runs[] = {{{"COM1", 1}, {"COM3", 3}}, {{"COM3", 3}}};
    for (const auto& Expected : Runs) {
        DialogAnswer Answer([&](QWidget& Dialog) {
            EXPECT_EQ(PortItems(FormOf(Dialog)), Expected);
            Dialog.close();
        });
        std::int32_t Port = 1;
        std::int32_t Baud = 115200;
        SelectComPort(Port, Baud);
        EXPECT_TRUE(Answer.Answered());
        Ports.Point(1, testing::NoDevicePath);
    }
}

TEST(PortDialog, WithNoPortOkStillConfirmsPortOne) {
    const ComEnvironment NoPorts;
    DialogAnswer Answer([](QWidget& Dialog) {
        EXPECT_EQ(FormOf(Dialog).cbComPort->count(), 0);
        EXPECT_EQ(FormOf(Dialog).cbComPort->currentIndex(), -1);
        PressKey(Qt::Key_Tab); // the locked baud list is skipped
        PressKey(Qt::Key_Space);
    });
    std::int32_t Port = 4;
    std::int32_t Baud = 115200;
    EXPECT_TRUE(SelectComPort(Port, Baud));
    EXPECT_TRUE(Answer.Answered());
    EXPECT_EQ(Port, 1);
    EXPECT_EQ(Baud, 115200);
}

// An empty list says why, in the list itself: a port nobody may open is a
// different fix from a port that is not there.
TEST(PortDialog, AnEmptyListSaysWhyItIsEmpty) {
    struct TCase {
        bool Denied;
        QString Placeholder;
        QString ToolTipHas;
    };
    // An empty list tells a newcomer what to check, as "No access" does.
    const TCase Cases[] = {{false, "None found",
                            "No serial port was found. Check that the adapter is plugged in, that "
                            "you are in the dialout group (sudo adduser $USER dialout, then log "
                            "out and in again), and, for a device of another name, that "
                            "TONVALE_COMn names it (for example TONVALE_COM1=/dev/ttyUSB0)."},
                           {true, "No access", "Permission denied"}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Placeholder.toStdString());
        const ComEnvironment NoPorts; // every COMn leads nowhere
        // Root may open anything, so a refusing driver stands in for it.
        std::optional<testing::RecordingBackend> Refusing;
        if (Case.Denied)
            Refusing.emplace().FailOpen = true;
        TfrmComSelect Form;
        EXPECT_EQ(Form.cbComPort->count(), 0);
        EXPECT_EQ(Form.cbComPort->placeholderText(), Case.Placeholder);
        EXPECT_TRUE(Form.cbComPort->toolTip().contains(Case.ToolTipHas))
            << Form.cbComPort->toolTip().toStdString();
        EXPECT_TRUE(Form.cbComPort->accessibleDescription().contains(Case.ToolTipHas));
        // Hovering shows it: the device tooltip leaves an empty list's own alone.
        QHelpEvent Help(QEvent::ToolTip, QPoint(4, 4), Form.cbComPort->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(Form.cbComPort, &Help);
        EXPECT_EQ(QToolTip::text(), Form.cbComPort->toolTip());
        QToolTip::hideText();
    }
}

// The system's reason for "No access" is long: the tooltip wraps it, screen
// readers get it as the list's description, and Shift+F1 shows it to the
// keyboard. The dialog keeps its size.
TEST(PortDialog, TheEmptyListsReasonWrapsAndReachesEveryone) {
    const ComEnvironment NoPorts;
    testing::RecordingBackend Refusing;
    Refusing.FailOpen = true;
    Refusing.FailOpenText =
        ": Permission denied. Serial ports need membership of the dialout group: sudo adduser "
        "$USER dialout, then log out and in again.";
    TfrmComSelect Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(Form.size(), QSize(178, 107));
    const QString Reason = Form.cbComPort->accessibleDescription();
    EXPECT_TRUE(Reason.startsWith("No serial port may be opened: COM1: Permission denied. Serial"))
        << Reason.toStdString();
    EXPECT_TRUE(Reason.endsWith("then log out and in again.")) << Reason.toStdString();

    QHelpEvent Help(QEvent::ToolTip, QPoint(4, 4), Form.cbComPort->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(Form.cbComPort, &Help);
    QWidget* Tip = nullptr;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (Widget->objectName() == "qtooltip_label" && Widget->isVisible())
            Tip = Widget;
    ASSERT_NE(Tip, nullptr);
    const int OneLine = Form.fontMetrics().horizontalAdvance(Reason);
    EXPECT_LT(Tip->width(), OneLine / 2) << "the reason runs on one line";
    QToolTip::hideText();

    Form.cbComPort->setFocus();
    QTest::keyClick(Form.cbComPort, Qt::Key_F1, Qt::ShiftModifier);
    QWidget* Shown = nullptr;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (QString(Widget->metaObject()->className()) == "QWhatsThat" && Widget->isVisible())
            Shown = Widget;
    EXPECT_NE(Shown, nullptr) << "Shift+F1 showed nothing";
    if (Shown != nullptr)
        Shown->close();
}

// Tab skips the locked baud list, Return in the port list presses nothing,
// Space presses the focused button.
TEST_F(PortDialogTest, WorksFromTheKeyboard) {
    DialogAnswer Answer([](QWidget& Dialog) {
        const TfrmComSelect& Form = FormOf(Dialog);
        EXPECT_EQ(QApplication::focusWidget(), Form.cbComPort);
        EXPECT_FALSE(Form.btOK->isDefault());
        EXPECT_FALSE(Form.btCancel->isDefault());
        PressKey(Qt::Key_Return);
        EXPECT_TRUE(Dialog.isVisible());
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form.btOK);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form.btCancel);
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Form.cbComPort);
        PressKey(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), Form.btCancel);
        PressKey(Qt::Key_Backtab);
        PressKey(Qt::Key_Space); // OK
    });
    std::int32_t Port = 3;
    std::int32_t Baud = 115200;
    EXPECT_TRUE(SelectComPort(Port, Baud));
    EXPECT_TRUE(Answer.Answered());
    EXPECT_EQ(Port, 3);
}

TEST_F(PortDialogTest, TabReachesAnUnlockedBaudList) {
    TfrmComSelect Form;
    Form.SetSelection(1, -1);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    ASSERT_EQ(QApplication::focusWidget(), Form.cbComPort);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form.cbBaudRate);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Form.cbBaudRate->currentText(), "57600");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form.btOK);
}

TEST_F(PortDialogTest, KeepsItsLayoutInPixels) {
    TfrmComSelect Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(Form.objectName(), "frmComSelect");
    EXPECT_EQ(Form.windowTitle(), "Select COM Port");
    EXPECT_EQ(Form.pos(), QPoint(373, 257));
    EXPECT_EQ(Form.size(), QSize(178, 107));
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
    const Qt::WindowFlags Flags = Form.windowFlags();
    EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowContextHelpButtonHint);

    struct TPlace {
        QWidget* Control;
        QRect Expected;
    };
    const TPlace Places[] = {
        {Form.cbComPort, {80, 8, 89, 21}}, {Form.cbBaudRate, {80, 40, 89, 21}},
        {Form.btOK, {8, 72, 75, 25}},      {Form.btCancel, {96, 72, 75, 25}},
        {Form.lbComPort, {8, 8, 57, 21}},  {Form.lbBaudRate, {8, 40, 57, 21}},
    };
    for (const TPlace& Place : Places) {
        SCOPED_TRACE(Place.Control->objectName().toStdString());
        const QRect Actual = Place.Control->geometry();
        EXPECT_EQ(Actual.topLeft(), Place.Expected.topLeft());
        EXPECT_EQ(Actual.height(), Place.Expected.height());
        // Labels may grow to fit their font, up to the combo boxes.
        EXPECT_GE(Actual.width(), Place.Expected.width());
        EXPECT_LT(Actual.right(),
                  Place.Control == Form.lbComPort || Place.Control == Form.lbBaudRate
                      ? Form.cbComPort->x()
                      : Form.width());
    }
    EXPECT_EQ(Form.lbComPort->text(), "COM Port");
    EXPECT_EQ(Form.lbBaudRate->text(), "Baudrate");
    EXPECT_EQ(Form.btOK->text(), "OK");
    EXPECT_EQ(Form.btCancel->text(), "Cancel");
    QStringList Rates;
    for (int I = 0; I < Form.cbBaudRate->count(); ++I)
        Rates << Form.cbBaudRate->itemText(I);
    EXPECT_EQ(Rates, QStringList({"110", "300", "600", "1200", "2400", "4800", "9600", "19200",
                                  "38400", "57600", "115200"}));
}

TEST_F(PortDialogTest, NoCaptionIsCutOff) {
    const TfrmComSelect Form;
    testing::ExpectNothingCut(Form);
}

} // namespace
} // namespace tonvale
