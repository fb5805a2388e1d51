#pragma once

// What the benches share with a user at the keyboard.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <cstdio>

namespace tonvale {

// Answers the port dialog as a user would: COM1, the only port, is already
// chosen; Tab to OK and press Space.
// The tests' DialogAnswer reports through GoogleTest, which a benchmark
// build may not have; this is its plain form.
class PortDialogAnswer {
public:
    PortDialogAnswer() : FPoll(new QTimer(qApp)) {
        FPoll->setInterval(1);
        QObject::connect(FPoll, &QTimer::timeout, FPoll, [this] { TryAnswer(); });
        FPoll->start();
    }
    ~PortDialogAnswer() { delete FPoll; }
    PortDialogAnswer(const PortDialogAnswer&) = delete;
    PortDialogAnswer& operator=(const PortDialogAnswer&) = delete;

private:
    void TryAnswer() {
        QWidget* Dialog = QApplication::activeModalWidget();
        if (Dialog == nullptr || !Dialog->isVisible())
            return;
        FPoll->stop();
        if (!QTest::qWaitForWindowActive(Dialog))
            std::fprintf(stderr, "the port dialog never became the active window\n");
        for (const Qt::Key Key : {Qt::Key_Tab, Qt::Key_Space}) {
            QWidget* Focus = QApplication::focusWidget();
            QTest::keyClick(Focus != nullptr ? Focus : Dialog, Key);
        }
    }

    QTimer* FPoll;
};

} // namespace tonvale
