// "Set gains...": the dialog's values in the user's locale, typing and the
// arrow keys; OK sends the typed gains band by band, Cancel sends nothing.

#include "main_window_fixture.h"
#include "ui/tuning/gains_dialog.h"
#include "ui/tuning/history_actions.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace tonvale {
namespace {

using testing::ThreeBands;
using testing::operator+;

TEST(GainsDialog, ShowsAndTakesGainsInTheUsersLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TGainsDialog Dialog(nullptr, {60, -5, 120});
    EXPECT_EQ(Dialog.Boxes[0]->text(), "6,0 dB");
    EXPECT_EQ(Dialog.Boxes[1]->text(), "-0,5 dB");
    EXPECT_EQ(Dialog.Boxes[2]->accessibleName(), "3 kHz gain");
    EXPECT_EQ(Dialog.Boxes[2]->maximum(), 12.0);
    EXPECT_EQ(Dialog.Boxes[2]->minimum(), -12.0);

    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    QDoubleSpinBox* Box = Dialog.Boxes[1];
    Box->setFocus();
    Box->selectAll();
    QTest::keyClicks(Box, "-4,5");
    QTest::keyClick(Box, Qt::Key_Up);
    Dialog.Boxes[2]->setFocus();
    QTest::keyClick(Dialog.Boxes[2], Qt::Key_Up); // already at the top
    EXPECT_EQ(Dialog.Gains(), (TBandTenths{60, -44, 120}));
    QLocale::setDefault(QLocale::system());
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
        Dialog.Boxes[1]->setValue(-6.5);
        Dialog.Boxes[2]->setValue(2.0);
        Dialog.reject();
    });
    EXPECT_TRUE(TakeWrites().empty());

    Run([](TGainsDialog& Dialog) {
        Dialog.Boxes[1]->setValue(-6.5);
        Dialog.Boxes[2]->setValue(2.0);
        testing::PressKey(Qt::Key_Return); // OK is the dialog's default
    });
    EXPECT_EQ(TakeWrites(), ThreeBands(3.0f, -6.5f, 0) + ThreeBands(3.0f, -6.5f, 2.0f));
    EXPECT_EQ(SliderPositions(), (testing::Positions{-30, 65, -20}));
    EXPECT_EQ(Window->Undo->acUndo->text(), "Undo Set gains");
}

} // namespace
} // namespace tonvale
