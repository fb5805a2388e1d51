#pragma once

// A main window started as a user would start it: the port dialog answered
// with OK on COM1, every write recorded at its boundary.

#include "expected_bytes.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"
#include "ui/main_window/tonvale_main.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QTimer>

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace tonvale::testing {

// Confirms the port dialog from the keyboard: Tab past the port list (the
// locked baud list is skipped) to OK, then Space.
inline void PressOk() {
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Space);
}
inline DialogAnswer ConfirmWithOk() {
    return DialogAnswer([](QWidget&) { PressOk(); });
}

using Positions = std::array<int, 3>;
using Texts = std::array<QString, 3>;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const DialogAnswer Ok = ConfirmWithOk();
        Window = std::make_unique<TfrmMain>();
        ASSERT_TRUE(Ok.Answered());
        // The tests step the sweep themselves, one tick at a time.
        Window->Timer1->stop();
        Backend.Writes.clear();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void Tick(int Count = 1) {
        for (int I = 0; I < Count; ++I)
            Window->Timer1Timer(Window->Timer1);
    }
    // Sets the sliders in band order, as a user moving each in turn would.
    void SetSliderPositions(const Positions& P) {
        Window->tbEQ1->setValue(P[0]);
        Window->tbEQ2->setValue(P[1]);
        Window->tbEQ3->setValue(P[2]);
    }
    Positions SliderPositions() const {
        return {Window->tbEQ1->value(), Window->tbEQ2->value(), Window->tbEQ3->value()};
    }
    Texts GainTexts() const {
        return {Window->lbEQ1->text(), Window->lbEQ2->text(), Window->lbEQ3->text()};
    }
    Writes TakeWrites() {
        Writes Taken;
        Taken.swap(Backend.Writes);
        return Taken;
    }

    ComEnvironment Ports;
    RecordingBackend Backend;
    std::unique_ptr<TfrmMain> Window;
};

// The window shown and active, for tests that look at it or type into it.
class ShownMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
};

} // namespace tonvale::testing
