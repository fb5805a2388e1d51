#include "ui/widgets/keyboard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace tonvale {

namespace {

class TReturnPresses final : public QObject {
public:
    explicit TReturnPresses(QPushButton* Button) : QObject(Button) {
        Button->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        const bool Plain = Key->modifiers() == Qt::NoModifier ||
                           (Key->key() == Qt::Key_Enter && Key->modifiers() == Qt::KeypadModifier);
        if ((Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter) || !Plain)
            return false;
        auto* Button = static_cast<QPushButton*>(Watched);
        if (!Key->isAutoRepeat() && Button->isEnabled())
            Button->click();
        return true;
    }
};

} // namespace

void PressOnReturn(std::initializer_list<QPushButton*> Buttons) {
    for (QPushButton* Button : Buttons)
        new TReturnPresses(Button);
}

} // namespace tonvale
