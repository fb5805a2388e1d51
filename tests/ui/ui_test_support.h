#pragma once

// Helpers for driving the windows as a user would: answering a modal dialog
// from inside its event loop, and pressing keys where the focus is; and how
// often an idle event loop wakes.

#include "support/numbers_language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>
#include <utility>

// Failures show Qt strings as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace tonvale::testing {

// The centre of a slider's handle as its style draws it, where a user grabs
// it.
inline QPoint SliderHandleCentre(const QSlider& Slider) {
    QStyleOptionSlider Option;
    Option.initFrom(&Slider);
    Option.orientation = Slider.orientation();
    Option.minimum = Slider.minimum();
    Option.maximum = Slider.maximum();
    Option.sliderPosition = Slider.sliderPosition();
    Option.sliderValue = Slider.value();
    // As QSlider fills it: a vertical slider runs bottom-up unless inverted.
    Option.upsideDown = Slider.invertedAppearance() != (Slider.orientation() == Qt::Vertical);
    return Slider.style()
        ->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, &Slider)
        .center();
}

// US English number formatting for as long as it lives.
class UsEnglishLocale : public TNumbersIn {
public:
    UsEnglishLocale() : TNumbersIn(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

// Waits, inside whatever event loop runs next, for a modal dialog to appear
// and become active, then hands it to Answer once. Arm it before the call
// that runs the dialog.
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(QWidget& Dialog)> Answer)
        : FAnswer(std::move(Answer)), FPoll(new QTimer(qApp)) {
        FPoll->setInterval(1);
        QObject::connect(FPoll, &QTimer::timeout, FPoll, [this] { TryAnswer(); });
        FPoll->start();
    }
    ~DialogAnswer() { delete FPoll; }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    bool Answered() const { return FAnswered; }

private:
    void TryAnswer() {
        QWidget* Dialog = QApplication::activeModalWidget();
        if (Dialog == nullptr || !Dialog->isVisible() || FAnswered)
            return;
        FPoll->stop();
        FAnswered = true;
        if (!QTest::qWaitForWindowActive(Dialog))
            ADD_FAILURE() << "the dialog never became the active window";
        QPointer<QWidget> Watched(Dialog);
        FAnswer(*Dialog);
        // A failed assertion inside Answer must not leave the test hanging
        // in the dialog's event loop.
        if (Watched && Watched->isVisible() && ::testing::Test::HasFailure())
            Watched->close();
    }

    std::function<void(QWidget&)> FAnswer;
    QTimer* FPoll;
    bool FAnswered = false;
};

// Answers the message box that comes up with Button, or closes it when
// none is asked for or the box has no such button; keeps its text.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton Button = QMessageBox::NoButton)
        : FAnswer([this, Button](QWidget& Box) {
              auto* Message = qobject_cast<QMessageBox*>(&Box);
              if (Button != QMessageBox::NoButton) {
                  ASSERT_NE(Message, nullptr);
              }
              if (Message != nullptr)
                  FText = Message->text();
              if (QAbstractButton* Chosen = Message ? Message->button(Button) : nullptr)
                  Chosen->click();
              else
                  Box.close();
          }) {}
    bool Shown() const { return FAnswer.Answered(); }
    const QString& Text() const { return FText; }

private:
    QString FText;
    DialogAnswer FAnswer;
};

// A key press and release where the keyboard focus is, as from the keyboard.
inline void PressKey(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* Target = QApplication::focusWidget();
    if (Target == nullptr)
        Target = QApplication::activeWindow();
    ASSERT_NE(Target, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(Target, Key, Modifiers);
}

// How often the GUI thread woke while its event loop ran for Time with
// nothing to do but what the program itself set up: each wake-up is a
// voluntary context switch.
inline long WakeUpsOver(std::chrono::milliseconds Time) {
    rusage Before{};
    ::getrusage(RUSAGE_THREAD, &Before);
    QEventLoop Loop;
    QTimer::singleShot(Time, &Loop, &QEventLoop::quit);
    Loop.exec();
    rusage After{};
    ::getrusage(RUSAGE_THREAD, &After);
    return After.ru_nvcsw - Before.ru_nvcsw;
}

} // namespace tonvale::testing
