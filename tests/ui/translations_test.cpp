// The window in German: its texts translated, its keys and the bytes it sends
// the board the same as in English.

#include "main_window_fixture.h"
#include "ui/app/translations.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>
#include <memory>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::ConfirmWithOk;
using testing::DialogAnswer;
using testing::RecordingBackend;
using testing::Writes;

const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// What one language's window did: the bytes of a start-up, a sweep of 300
// ticks, Flat, Mute and Reset, and the captions and keys along the way.
struct TSession {
    Writes Sent;
    QString MuteCaption;
    QString MovingCaption;
    QString GainLabel;
    std::map<QString, QList<QKeySequence>> Keys; // by action
};

TSession RunSession(const QLocale& Language) {
    QLocale::setDefault(Language);
    const TTranslations Texts(Language);
    const ComEnvironment Ports;
    RecordingBackend Backend;
    TSession Session;
    {
        const DialogAnswer Ok = ConfirmWithOk();
        TfrmMain Window;
        EXPECT_TRUE(Ok.Answered());
        Window.Timer1->stop();
        Session.MuteCaption = Window.btMute->text();
        Window.btMove->click();
        Session.MovingCaption = Window.btMove->text();
        for (int Tick = 0; Tick < 300; ++Tick)
            Window.Timer1Timer(Window.Timer1);
        Window.btMove->click();
        Session.GainLabel = Window.lbEQ2->text();
        Window.btFlat->click();
        Window.btMute->click();
        Window.btReset->click();
        for (const QAction* Action : Window.findChildren<QAction*>())
            if (!Action->objectName().isEmpty())
                Session.Keys[Action->objectName()] = Action->shortcuts();
    }
    Session.Sent = Backend.Writes;
    QLocale::setDefault(QLocale::system());
    return Session;
}

TEST(GermanWindow, SendsTheBoardTheSameBytesAsTheEnglishOne) {
    const TSession InEnglish = RunSession(English);
    const TSession InGerman = RunSession(German);
    // The German texts were in use, so the comparison means something.
    ASSERT_EQ(InEnglish.MuteCaption, "Mute");
    ASSERT_EQ(InGerman.MuteCaption, QString::fromUtf8("Stummschalten"));
    EXPECT_EQ(InGerman.MovingCaption, QString::fromUtf8("Stopp"));
    ASSERT_FALSE(InEnglish.Sent.empty());
    EXPECT_EQ(InGerman.Sent, InEnglish.Sent);
}

TEST(GermanWindow, KeepsEveryShortcutAndWritesNumbersInItsForm) {
    const TSession InEnglish = RunSession(English);
    const TSession InGerman = RunSession(German);
    EXPECT_EQ(InGerman.Keys, InEnglish.Keys);
    EXPECT_TRUE(InEnglish.GainLabel.contains(QLatin1Char('.')))
        << InEnglish.GainLabel.toStdString();
    QString Expected = InEnglish.GainLabel;
    EXPECT_EQ(InGerman.GainLabel, Expected.replace(QLatin1Char('.'), QLatin1Char(',')));
}

// The captions and labels of a window whose text does not fit, by name; a
// hidden one (the response window's slot before A/B) shows nothing, and the
// windows it owns (laid out when shown) are not its own.
QStringList CutTexts(const QWidget& Window) {
    QStringList Cut;
    for (const QPushButton* Button : Window.findChildren<QPushButton*>()) {
        QStyleOptionButton Option;
        Option.initFrom(Button);
        const QRect Room =
            Button->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Button);
        if (Button->window() == &Window && Button->isVisibleTo(&Window) &&
            Button->fontMetrics().horizontalAdvance(Button->text()) > Room.width())
            Cut << Button->objectName() + QStringLiteral(": ") + Button->text();
    }
    for (const QLabel* Label : Window.findChildren<QLabel*>())
        if (Label->window() == &Window && Label->isVisibleTo(&Window) && !Label->wordWrap() &&
            Label->fontMetrics().horizontalAdvance(Label->text()) > Label->contentsRect().width())
            Cut << Label->objectName() + QStringLiteral(": ") + Label->text();
    return Cut;
}

TEST(GermanWindow, CutsNoCaptionOfTheDialogOrTheWindow) {
    QLocale::setDefault(German);
    const TTranslations Texts(German);
    const ComEnvironment Ports;
    RecordingBackend Backend;
    QStringList InDialog;
    const DialogAnswer Ok([&](QWidget& Dialog) {
        InDialog = CutTexts(Dialog);
        testing::PressOk();
    });
    TfrmMain Window;
    ASSERT_TRUE(Ok.Answered());
    EXPECT_EQ(InDialog, QStringList{});
    EXPECT_EQ(CutTexts(Window), QStringList{});
    Window.btMute->click(); // the other caption of Mute
    EXPECT_EQ(Window.btMute->text(), QString::fromUtf8("Ton an"));
    EXPECT_EQ(CutTexts(Window), QStringList{});
    QLocale::setDefault(QLocale::system());
}

TEST(GermanWindow, EnglishIsTheFallbackForALanguageWithoutTranslation) {
    const TTranslations None(QLocale(QLocale::Finnish, QLocale::Finland));
    EXPECT_FALSE(None.Translated());
    const TTranslations Deutsch(German);
    EXPECT_TRUE(Deutsch.Translated());
}

} // namespace
} // namespace tonvale
