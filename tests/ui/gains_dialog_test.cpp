// "Set gains...": what was typed is taken in the user's locale (and with "."
// where that is clear), rounded as presets are, or refused beside its field
// with OK disabled, never changed; the arrow keys step; OK sends the typed
// gains band by band, Cancel sends nothing.

#include "main_window_fixture.h"
#include "ui/tuning/gain_box.h"
#include "ui/tuning/gains_dialog.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/typed_gain.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <variant>

namespace tonvale {
namespace {

using testing::ThreeBands;
using testing::operator+;

using TExpected = std::variant<int, ETypedGainFault>;

TExpected Read(const QString& Text, const QLocale& Locale, const TGainRange& Range = {}) {
    const TTypedGain Gain = ReadTypedGain(Text, Locale, Range);
    if (Gain.Tenths) {
        EXPECT_EQ(Gain.Fault, ETypedGainFault::None);
        return *Gain.Tenths;
    }
    return Gain.Fault;
}

TEST(TypedGain, IsTakenInTheLocaleOrRefusedNeverChanged) {
    using enum ETypedGainFault;
    const QLocale English(QLocale::English, QLocale::UnitedStates);
    const QLocale German(QLocale::German, QLocale::Germany);
    struct TCase {
        const char16_t* Typed;
        TExpected InEnglish;
        TExpected InGerman;
    };
    const TCase Cases[] = {
        {u"0.05", 1, 1}, // halfway goes away from zero, as in a preset
        {u"-0.05", -1, -1},
        {u"0.15", 2, 2}, // decided by its digits, not by the double nearest to it
        {u"0,15", OtherDecimalSign, 2},
        {u"2.25", 23, 23},
        {u"-2.25", -23, -23},
        {u"1.5", 15, 15},
        {u"1,5", OtherDecimalSign, 15},
        {u"1.500", 15, Ambiguous}, // or 1500, where "." groups thousands
        {u"1,500", OtherDecimalSign, 15},
        {u"13", OutOfRange, OutOfRange},
        {u"99999999999", OutOfRange, OutOfRange},
        {u"-12.0", -120, -120},
        {u"12", 120, 120},
        {u"11.96", 120, 120},
        {u"12.04", OutOfRange, OutOfRange}, // beyond 12 as typed, though it rounds to 12.0
        {u"-12.05", OutOfRange, OutOfRange},
        {u"1e1", NotANumber, NotANumber},
        {u"+5 dB", 50, 50},
        {u" 6,0 dB", OtherDecimalSign, 60},
        {u"-4.5dB", -45, -45},
        {u"\u22123.5", -35, -35}, // the minus sign of typesetting
        {u".5", 5, 5},
        {u"", Empty, Empty},
        {u" dB", Empty, Empty},
        {u".", NotANumber, NotANumber},
        {u"-", NotANumber, NotANumber},
        {u"1.2.3", NotANumber, NotANumber},
        {u"--1", NotANumber, NotANumber},
        {u"0x5", NotANumber, NotANumber},
        {u"five", NotANumber, NotANumber},
    };
    for (const TCase& Case : Cases) {
        const QString Typed = QString::fromUtf16(Case.Typed);
        SCOPED_TRACE(Typed.toStdString());
        EXPECT_EQ(Read(Typed, English), Case.InEnglish);
        EXPECT_EQ(Read(Typed, German), Case.InGerman);
    }
}

// The one range check takes a board's smaller boost as well.
TEST(TypedGain, ARangeWithLessBoostIsCheckedAsTyped) {
    const QLocale English(QLocale::English, QLocale::UnitedStates);
    const TGainRange MostBoost6{-MaxGainTenths, 60};
    EXPECT_EQ(Read("6", English, MostBoost6), TExpected(60));
    EXPECT_EQ(Read("5.96", English, MostBoost6), TExpected(60));
    EXPECT_EQ(Read("6.04", English, MostBoost6), TExpected(ETypedGainFault::OutOfRange));
    EXPECT_EQ(Read("-12", English, MostBoost6), TExpected(-120));
    TGainBox Box(nullptr, 0, MostBoost6);
    Box.SetText("7");
    EXPECT_EQ(Box.Note(), "Outside -12.0 to +6.0 dB");
}

class GainsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(GainsDialogTest, ShowsTheGainsInTheLocaleAndStepsWithTheArrowKeys) {
    TGainsDialog Dialog(nullptr, {60, -5, 120});
    EXPECT_EQ(Dialog.Boxes[0]->text(), "6,0 dB");
    EXPECT_EQ(Dialog.Boxes[1]->text(), "-0,5 dB");
    EXPECT_EQ(Dialog.Boxes[2]->accessibleName(), "3 kHz gain");
    QAccessibleInterface* Spoken = QAccessible::queryAccessibleInterface(Dialog.Boxes[1]);
    ASSERT_NE(Spoken, nullptr);
    EXPECT_EQ(Spoken->text(QAccessible::Value), "-0,5 dB");
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    TGainBox* Box = Dialog.Boxes[1];
    Box->setFocus();
    Box->selectAll();
    QTest::keyClicks(Box, "-4,5");
    QTest::keyClick(Box, Qt::Key_Up);
    EXPECT_EQ(Box->text(), "-4,4 dB");
    QTest::keyClick(Box, Qt::Key_PageDown);
    Dialog.Boxes[2]->setFocus();
    QTest::keyClick(Dialog.Boxes[2], Qt::Key_Up); // already at the top
    EXPECT_EQ(Dialog.Boxes[2]->text(), "12,0 dB");
    EXPECT_EQ(Dialog.Gains(), (TBandTenths{60, -54, 120}));
}

// A refused field keeps what was typed, says why beside it and holds OK
// back; Return then does nothing, and the arrows leave it alone. A gain
// with more decimals than a step says what it is taken as.
TEST_F(GainsDialogTest, ARefusedFieldSaysWhyAndHoldsOkBack) {
    TGainsDialog Dialog(nullptr, {0, 0, 0});
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    struct TCase {
        const char* Typed;
        QString Why;
    };
    const TCase Cases[] = {
        {"13", "Outside -12,0 to +12,0 dB"},
        {"1e1", "Not a number"},
        {"1.500", "Unclear: write the decimal sign as \",\""},
        {"", "Type a gain in dB"},
    };
    TGainBox* Box = Dialog.Boxes[1];
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Typed);
        Box->setFocus();
        Box->selectAll();
        QTest::keyClick(Box, Qt::Key_Delete);
        QTest::keyClicks(Box, Case.Typed);
        EXPECT_EQ(Dialog.Notes[1]->text(), Case.Why);
        EXPECT_EQ(Box->accessibleDescription(), Case.Why);
        EXPECT_FALSE(Dialog.btOk->isEnabled());
        QTest::keyClick(Box, Qt::Key_Up);
        Dialog.Boxes[2]->setFocus(); // leaving the field changes nothing either
        QTest::keyClick(Dialog.Boxes[2], Qt::Key_Return);
        EXPECT_TRUE(Dialog.isVisible());
        EXPECT_EQ(Box->text(), Case.Typed);
        EXPECT_EQ(Dialog.Gains(), std::nullopt);
    }
    Box->setFocus();
    Box->selectAll();
    QTest::keyClicks(Box, "1,5");
    EXPECT_EQ(Dialog.Notes[1]->text(), "");
    EXPECT_TRUE(Dialog.btOk->isEnabled());
    Box->selectAll();
    QTest::keyClicks(Box, "0.05"); // more decimals than a step: it says what it takes
    EXPECT_EQ(Dialog.Notes[1]->text(), "Taken as 0,1 dB");
    EXPECT_TRUE(Dialog.btOk->isEnabled());
    QTest::keyClick(Box, Qt::Key_Return);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Dialog.Gains(), (TBandTenths{0, 1, 0}));
}

class SetGains : public testing::MainWindowTest {
protected:
    // Runs "Set gains..." and answers its dialog with Answer.
    void Run(const std::function<void(TGainsDialog&)>& Answer) {
        const testing::DialogAnswer Reply([&](QWidget& Dialog) {
            auto* Gains = qobject_cast<TGainsDialog*>(&Dialog);
            ASSERT_NE(Gains, nullptr);
            Answer(*Gains);
        });
        Window->acSetGains->trigger();
        EXPECT_TRUE(Reply.Answered());
    }
};

TEST_F(SetGains, OkSendsTheTypedGainsBandByBandAndCancelNothing) {
    SetSliderPositions({-30, 0, 0});
    TakeWrites();
    Run([](TGainsDialog& Dialog) {
        EXPECT_EQ(Dialog.Gains(), (TBandTenths{30, 0, 0}));
        Dialog.Boxes[1]->SetText("-6.5");
        Dialog.Boxes[2]->SetText("2");
        Dialog.reject();
    });
    EXPECT_TRUE(TakeWrites().empty());

    Run([](TGainsDialog& Dialog) {
        Dialog.Boxes[1]->SetText("-6.5");
        Dialog.Boxes[2]->SetText("2");
        testing::PressKey(Qt::Key_Return); // OK is the dialog's default
    });
    EXPECT_EQ(TakeWrites(), ThreeBands(3.0f, -6.5f, 0) + ThreeBands(3.0f, -6.5f, 2.0f));
    EXPECT_EQ(SliderPositions(), (testing::Positions{-30, 65, -20}));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Set gains");
}

} // namespace
} // namespace tonvale
