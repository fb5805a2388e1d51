// What desktop users take for granted, read the way they meet it: through the
// accessibility interface a screen reader uses, the keyboard, the mouse, and
// the pixels of the sliders.

#include "main_window_fixture.h"
#include "support/pty_pair.h"
#include "ui/app/command_line.h"
#include "ui/app/window_number_lock.h"
#include "ui/main_window/gain_slider.h"
#include "ui/port_dialog/comselect.h"
#include "ui/port_dialog/port_list.h"
#include "ui/widgets/desktop_window.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::DialogAnswer;
using testing::PressKey;
using testing::ThreeBands;
using testing::Writes;
using testing::operator+;

QAccessibleInterface& AccessibleOf(QObject* Object) {
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Object);
    if (Interface == nullptr)
        throw std::logic_error("no accessible interface");
    return *Interface;
}

// ---- The main window --------------------------------------------------

class DesktopMainWindowTest : public testing::ShownMainWindowTest {
protected:
    std::array<QSlider*, 3> Sliders() const {
        return {Window->tbEQ1, Window->tbEQ2, Window->tbEQ3};
    }
};

TEST_F(DesktopMainWindowTest, ScreenReadersReadEachSliderInDb) {
    const char* Names[] = {"300 Hz gain", "1 kHz gain", "3 kHz gain"};
    const std::array<QLabel*, 3> Headers{Window->lbHd1, Window->lbHd2, Window->lbHd3};
    const std::array<QLabel*, 3> Gains{Window->lbEQ1, Window->lbEQ2, Window->lbEQ3};
    for (std::size_t I = 0; I < 3; ++I) {
        SCOPED_TRACE(Names[I]);
        QAccessibleInterface& Slider = AccessibleOf(Sliders()[I]);
        EXPECT_EQ(Slider.role(), QAccessible::Slider);
        EXPECT_EQ(Slider.text(QAccessible::Name), Names[I]);
        QAccessibleValueInterface* Value = Slider.valueInterface();
        ASSERT_NE(Value, nullptr);
        EXPECT_DOUBLE_EQ(Value->minimumValue().toDouble(), -12.0);
        EXPECT_DOUBLE_EQ(Value->maximumValue().toDouble(), 12.0);
        EXPECT_DOUBLE_EQ(Value->minimumStepSize().toDouble(), 0.1);
        EXPECT_EQ(Slider.text(QAccessible::Value), "0.0 dB");
        // The header and the gain label name the slider.
        std::vector<QObject*> Labels;
        for (const auto& [Label, Relation] : Slider.relations(QAccessible::Label))
            Labels.push_back(Label->object());
        EXPECT_NE(std::find(Labels.begin(), Labels.end(), Headers[I]), Labels.end());
        EXPECT_NE(std::find(Labels.begin(), Labels.end(), Gains[I]), Labels.end());
        EXPECT_EQ(Headers[I]->buddy(), Sliders()[I]);
    }

    struct TCase {
        int Position;
        double Gain;
        const char* Spoken;
    };
    const TCase Cases[] = {{-60, 6.0, "+6.0 dB"},
                           {5, -0.5, "-0.5 dB"},
                           {-120, 12.0, "+12.0 dB"},
                           {120, -12.0, "-12.0 dB"}};
    QAccessibleInterface& Slider = AccessibleOf(Window->tbEQ2);
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Spoken);
        Window->tbEQ2->setValue(Case.Position);
        EXPECT_DOUBLE_EQ(Slider.valueInterface()->currentValue().toDouble(), Case.Gain);
        EXPECT_EQ(Slider.text(QAccessible::Value), Case.Spoken);
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Slider.text(QAccessible::Value), "-12,0 dB");
}

// Increase raises the gain, and what it sends is what the Up key sends.
TEST_F(DesktopMainWindowTest, AccessibleActionsAndValuesActOnTheGain) {
    QAccessibleInterface& Slider = AccessibleOf(Window->tbEQ1);
    QAccessibleActionInterface* Actions = Slider.actionInterface();
    ASSERT_NE(Actions, nullptr);
    const QStringList Names = Actions->actionNames();
    ASSERT_TRUE(Names.contains(QAccessibleActionInterface::increaseAction()));
    ASSERT_TRUE(Names.contains(QAccessibleActionInterface::decreaseAction()));

    Actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(Window->tbEQ1->value(), -1);
    EXPECT_EQ(Window->lbEQ1->text(), "0.1dB");
    EXPECT_EQ(TakeWrites(), ThreeBands(0.1f, 0, 0));
    Actions->doAction(QAccessibleActionInterface::decreaseAction());
    Actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(Window->tbEQ1->value(), 1);
    EXPECT_EQ(TakeWrites(), ThreeBands(0, 0, 0) + ThreeBands(-0.1f, 0, 0));

    Slider.valueInterface()->setCurrentValue(4.5);
    EXPECT_EQ(Window->tbEQ1->value(), -45);
    EXPECT_EQ(TakeWrites(), ThreeBands(4.5f, 0, 0));
    Slider.valueInterface()->setCurrentValue(40.0); // clamped like any position
    EXPECT_EQ(Window->tbEQ1->value(), -120);
}

TEST_F(DesktopMainWindowTest, ReturnAndEnterPressTheFocusedButton) {
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const TCase Keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    Window->btMute->setFocus(Qt::TabFocusReason);
    for (const TCase& Key : Keys) {
        const QString Before = Window->btMute->text();
        PressKey(Key.Key, Key.Modifiers);
        EXPECT_NE(Window->btMute->text(), Before);
    }
    EXPECT_EQ(TakeWrites(), testing::Mute(true) + testing::Mute(false));
    // Return with a modifier, or on a slider, does nothing.
    PressKey(Qt::Key_Return, Qt::ControlModifier);
    Window->tbEQ1->setFocus(Qt::TabFocusReason);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(Window->btMute->text(), "Mute");
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(DesktopMainWindowTest, DoubleClickSetsTheBandToZeroAsMovingItThereWould) {
    QSlider& Slider = *Window->tbEQ2;
    Slider.setValue(-57);
    TakeWrites();
    const QPoint Groove(Slider.width() / 2, Slider.height() - 6);
    QTest::mouseDClick(&Slider, Qt::LeftButton, {}, Groove);
    EXPECT_EQ(Slider.value(), 0);
    EXPECT_EQ(Window->lbEQ2->text(), "0.0dB");
    EXPECT_EQ(TakeWrites(), ThreeBands(0, 0, 0));
    // At 0 already: the position does not change, so nothing is sent.
    QTest::mouseDClick(&Slider, Qt::LeftButton, {}, Groove);
    EXPECT_EQ(Slider.value(), 0);
    EXPECT_TRUE(TakeWrites().empty());
    // Other buttons leave it alone.
    Slider.setValue(30);
    TakeWrites();
    QTest::mouseDClick(&Slider, Qt::RightButton, {}, Groove);
    EXPECT_EQ(Slider.value(), 30);
}

TEST_F(DesktopMainWindowTest, OpensCentredByItsFrameWithTheFocus) {
    const QPoint Centre = Window->screen()->availableGeometry().center();
    const QPoint Offset = Window->frameGeometry().center() - Centre;
    EXPECT_LE(Offset.manhattanLength(), 1);
    EXPECT_EQ(QApplication::activeWindow(), Window.get());
    EXPECT_EQ(QApplication::focusWidget(), Window->btReset);
}

// A second window of the user's opens down and to the right of the first,
// not exactly on top of it, as desktop programs cascade theirs.
TEST(DesktopWindow, ASecondWindowOpensOffsetFromTheFirst) {
    const testing::ComEnvironment Ports;
    const testing::RecordingBackend Backend;
    QPoint Centres[2];
    for (const int Number : {0, 1}) {
        TStartOptions Start;
        Start.Port = 1; // no dialog
        Start.WindowNumber = Number;
        TfrmMain Window(Start);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        Centres[Number] = Window.frameGeometry().center();
    }
    const QPoint Step = Centres[1] - Centres[0];
    EXPECT_EQ(Step, CascadeOffset(1));
    EXPECT_GE(Step.x(), 24) << "less than a title bar apart";
    EXPECT_GE(Step.y(), 24);
    EXPECT_EQ(CascadeOffset(0), QPoint());
}

// Which window a start opens: the next free number while others run, and
// the number of a start that ended, even one killed without letting go.
TEST(DesktopWindow, EachRunningStartHoldsItsOwnWindowNumber) {
    QTemporaryDir Runtime;
    ASSERT_TRUE(QFile::setPermissions(Runtime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray Before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    {
        const TWindowNumberLock First;
        EXPECT_EQ(First.Number(), 0);
        {
            const TWindowNumberLock Second;
            EXPECT_EQ(Second.Number(), 1);
        }
        const TWindowNumberLock Again;
        EXPECT_EQ(Again.Number(), 1);
    }
    const pid_t Killed = ::fork();
    ASSERT_GE(Killed, 0);
    if (Killed == 0) {
        const TWindowNumberLock Held;
        ::_exit(Held.Number() == 0 ? 0 : 1); // no destructor runs
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Killed, &Status, 0), Killed);
    ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_TRUE(QFile::exists(Runtime.filePath(QStringLiteral("tonvale-window-0.lock"))));
    const TWindowNumberLock After;
    EXPECT_EQ(After.Number(), 0);
    if (Before.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", Before);
}

TEST(DesktopWindow, TheProgramHasItsIconFromItsResources) {
    const QIcon Icon = ProgramIcon();
    ASSERT_FALSE(Icon.isNull());
    EXPECT_EQ(Icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

// ---- The slider's groove ----------------------------------------------

// Counts the pixels of the groove's fill colour above and below the thumb,
// the thumb itself left out, with the slider at 0 dB.
std::pair<int, int> FillAboveAndBelow(QStyle* Style) {
    QWidget Window;
    auto* Slider = new TGainSlider(&Window);
    Style->setParent(&Window);
    Slider->setStyle(Style);
    QPalette Palette = Slider->palette();
    Palette.setColor(QPalette::Highlight, QColor(255, 0, 255));
    Slider->setPalette(Palette);
    Slider->setGeometry(0, 0, 22, 150);
    const QImage Image = Slider->grab().toImage();
    const auto IsFill = [](QRgb P) {
        return qRed(P) > qGreen(P) + 60 && qBlue(P) > qGreen(P) + 60;
    };
    int Above = 0;
    int Below = 0;
    const int H = Image.height();
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            if (!IsFill(Image.pixel(X, Y)))
                continue;
            if (Y < H * 35 / 100)
                ++Above;
            else if (Y > H * 65 / 100)
                ++Below;
        }
    return {Above, Below};
}

TEST(GainSliderGroove, FillsFromTheBottomUpInEveryStyle) {
    int FilledStyles = 0;
    for (const QString& Key : QStyleFactory::keys()) {
        SCOPED_TRACE(Key.toStdString());
        const auto [Above, Below] =
            FillAboveAndBelow(NewGainGrooveStyle(QStyleFactory::create(Key)));
        EXPECT_EQ(Above, 0) << "fill above the thumb: less would look like more";
        FilledStyles += Below > 0;
    }
    // Fusion, Qt's own style, fills the groove: the check has something to see.
    EXPECT_GT(FilledStyles, 0);
}

// ---- The port dialog --------------------------------------------------

// COM4 is an on-board /dev/ttyS0, which has no description; every other
// COMn is the USB adapter /dev/ttyUSB<n-1> with its own serial number.
class DescribingBackend : public testing::RecordingBackend {
public:
    std::optional<std::string> ResolvePort(const std::string& Name) override {
        if (Name == "COM4")
            return "/dev/ttyS0";
        return "/dev/ttyUSB" + std::to_string(std::stoi(Name.substr(3)) - 1);
    }
    std::string DescribeDevice(const std::string& Device) override {
        if (!Device.starts_with("/dev/ttyUSB"))
            return {};
        return "FT232R USB UART A5028" + Device.substr(11);
    }
};

TEST(PortDialogDevices, PopupAndTooltipNameTheDeviceTheClosedBoxShowsCom) {
    DescribingBackend Backend;
    TfrmComSelect Form;
    TPortComboBox& Ports = *Form.cbComPort;
    ASSERT_EQ(Ports.count(), 9);
    Form.SetSelection(1, 115200);
    EXPECT_EQ(Ports.currentText(), "COM1");
    struct TCase {
        int Index;
        const char* Text;
        int Number;
        const char* Shown;
    };
    const TCase Cases[] = {{0, "COM1", 1, "COM1  /dev/ttyUSB0  FT232R USB UART A50280"},
                           {2, "COM3", 3, "COM3  /dev/ttyUSB2  FT232R USB UART A50282"},
                           {3, "COM4", 4, "COM4  /dev/ttyS0"}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        EXPECT_EQ(Ports.itemText(Case.Index), Case.Text);
        EXPECT_EQ(Ports.itemData(Case.Index).toInt(), Case.Number);
        EXPECT_EQ(Ports.PopupText(Case.Index), Case.Shown);
        EXPECT_EQ(Ports.itemData(Case.Index, Qt::ToolTipRole).toString(), Case.Shown);
    }
    EXPECT_EQ(Ports.findText("COM3"), 2);
    // The closed box's tooltip names the device it shows.
    Form.SetSelection(3, 115200);
    QHelpEvent Help(QEvent::ToolTip, QPoint(4, 4), Ports.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&Ports, &Help);
    EXPECT_EQ(QToolTip::text(), "COM3  /dev/ttyUSB2  FT232R USB UART A50282");
    QToolTip::hideText();
    // The open list is wide enough for its longest line.
    Form.show();
    Ports.showPopup();
    QWidget* Popup = Ports.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Popup));
    const QFontMetrics Metrics(Ports.view()->font());
    EXPECT_GE(Ports.view()->viewport()->width(),
              Metrics.horizontalAdvance("COM9  /dev/ttyUSB8  FT232R USB UART A50288"));
    Ports.hidePopup();
}

TEST(PortDialogDevices, APseudoTerminalShowsItsPath) {
    testing::PtyPair Line;
    const ComEnvironment Ports{{2, Line.SlavePath()}};
    const TfrmComSelect Form;
    ASSERT_EQ(Form.cbComPort->count(), 1);
    EXPECT_EQ(Form.cbComPort->PopupText(0), QString::fromStdString("COM2  " + Line.SlavePath()));
}

TEST(PortDialogAccessibility, CombosAreNamedByTheirLabels) {
    const ComEnvironment NoPorts;
    TfrmComSelect Form;
    Form.SetSelection(1, 115200);
    struct TCase {
        QComboBox* Combo;
        const char* Name;
        const char* Value;
    };
    for (const TCase& Case :
         {TCase{Form.cbComPort, "COM Port", ""}, TCase{Form.cbBaudRate, "Baud Rate", "115200"}}) {
        SCOPED_TRACE(Case.Name);
        QAccessibleInterface& Combo = AccessibleOf(Case.Combo);
        EXPECT_EQ(Combo.role(), QAccessible::ComboBox);
        EXPECT_EQ(Combo.text(QAccessible::Name), Case.Name);
        EXPECT_EQ(Combo.text(QAccessible::Value), Case.Value);
        ASSERT_EQ(Combo.childCount(), 1);
        EXPECT_EQ(Combo.child(0)->object(), Case.Combo->view());
    }
    EXPECT_EQ(Form.lbComPort->buddy(), Form.cbComPort);
    EXPECT_EQ(Form.lbBaudRate->buddy(), Form.cbBaudRate);
}

// Return on a focused button presses it; Return in the port list presses
// nothing, as there is no default button.
TEST(PortDialogKeyboard, ReturnPressesTheFocusedButtonOnly) {
    testing::PtyPair Line;
    const ComEnvironment Ports{{1, Line.SlavePath()}};
    struct TCase {
        int Tabs;
        bool Confirmed;
    };
    for (const TCase Case : {TCase{1, true}, TCase{2, false}}) {
        SCOPED_TRACE(Case.Tabs);
        DialogAnswer Answer([&](QWidget& Dialog) {
            PressKey(Qt::Key_Return);
            PressKey(Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(Dialog.isVisible());
            for (int I = 0; I < Case.Tabs; ++I)
                PressKey(Qt::Key_Tab);
            PressKey(Qt::Key_Return);
        });
        std::int32_t Port = 1;
        std::int32_t Baud = 115200;
        EXPECT_EQ(SelectComPort(Port, Baud), Case.Confirmed);
        EXPECT_TRUE(Answer.Answered());
    }
}

// ---- The command line -------------------------------------------------

struct TCommandCase {
    const char* Name;
    std::vector<const char*> Arguments;
    std::optional<int> Exit;
    const char* Output; // a part of standard output or error
};

// A case reads as its name in the test list and in a failure.
void PrintTo(const TCommandCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class CommandLine : public ::testing::TestWithParam<TCommandCase> {};

TEST_P(CommandLine, HelpAndVersionPrintAndEnd) {
    std::vector<char*> Argv{const_cast<char*>("tonvale")};
    for (const char* Argument : GetParam().Arguments)
        Argv.push_back(const_cast<char*>(Argument));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    TStartOptions Start;
    const auto Exit = HandleCommandLine(int(Argv.size()), Argv.data(), Start);
    const std::string Output =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Exit, GetParam().Exit);
    EXPECT_NE(Output.find(GetParam().Output), std::string::npos) << Output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        TCommandCase{"Version", {"--version"}, 0, "tonvale " TONVALE_TEST_VERSION "\n"},
        TCommandCase{"ShortVersion", {"-v"}, 0, "tonvale " TONVALE_TEST_VERSION},
        TCommandCase{"Help", {"--help"}, 0, "Usage: tonvale [options]"},
        TCommandCase{"ShortHelp", {"-h"}, 0, "--version"},
        TCommandCase{"HelpListsQtOptions", {"--help"}, 0, "-style <value>"},
        TCommandCase{"UnknownOption",
                     {"--frobnicate"},
                     2,
                     "tonvale: unknown option '--frobnicate'; see --help\n"},
        TCommandCase{"UnknownSingleDash",
                     {"-frobnicate"},
                     2,
                     "tonvale: unknown option '-frobnicate'; see --help\n"},
        TCommandCase{
            "MissingValue", {"-style"}, 2, "tonvale: missing value after '-style'; see --help\n"},
        TCommandCase{
            "Argument", {"extra"}, 2, "tonvale: unexpected argument 'extra'; see --help\n"},
        TCommandCase{"HelpListsPortAndPreset", {"--help"}, 0, "--preset <FILE>"},
        TCommandCase{"PortThatCannotBe",
                     {"--port", "COM0"},
                     2,
                     "tonvale: --port 'COM0' is not a port name: COM1 to COM255; see --help\n"},
        TCommandCase{"PortWithoutName", {"--port"}, 2, "missing value after '--port'"},
        TCommandCase{"PresetWithoutFile", {"--preset"}, 2, "missing value after '--preset'"},
        TCommandCase{"Nothing", {}, std::nullopt, ""},
        TCommandCase{"QtOption", {"-style", "fusion"}, std::nullopt, ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// What a shortcut asks for reaches the window; the preset is read later,
// where a box can say what is wrong with it.
TEST(CommandLineStart, PortAndPresetAreTakenAsGiven) {
    std::vector<char*> Argv{const_cast<char*>("tonvale"), const_cast<char*>("--port"),
                            const_cast<char*>("com12"), const_cast<char*>("--preset"),
                            const_cast<char*>("/no/such/preset.txt")};
    TStartOptions Start;
    EXPECT_EQ(HandleCommandLine(int(Argv.size()), Argv.data(), Start), std::nullopt);
    EXPECT_EQ(Start.Port, 12);
    EXPECT_EQ(Start.PresetPath, "/no/such/preset.txt");
    EXPECT_FALSE(Start.Gains.has_value());
}

} // namespace
} // namespace tonvale
