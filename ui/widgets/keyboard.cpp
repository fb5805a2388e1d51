/*
 * Works through event filters, which see a widget's events before the widget does: one kind turns
 * key presses into button clicks, the other repeats one widget's action changes on a second. The
 * public functions only create the filters, and parent widgets own them.
 */
#include "ui/widgets/keyboard.h"

#include <QActionEvent>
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
        // Keypad Enter carries KeypadModifier by itself, so it still counts as plain; Ctrl+Return
        // does not and passes on to the button.
        const bool Plain = Key->modifiers() == Qt::NoModifier ||
                           (Key->key() == Qt::Key_Enter && Key->modifiers() == Qt::KeypadModifier);
        if ((Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter) || !Plain)
            return false;
        auto* Button = static_cast<QPushButton*>(Watched);
        // A held key clicks once; its repeats are swallowed below, as are presses on a disabled
        // button.
        if (!Key->isAutoRepeat() && Button->isEnabled())
            Button->click();
        return true;
    }
};

// Follows the actions added to and removed from the watched widget.
class TActionMirror final : public QObject {
public:
    // Being Other's child, the mirror stops filtering From once Other is destroyed.
    TActionMirror(QWidget& From, QWidget& Other) : QObject(&Other), FOther(Other) {
        FOther.addActions(From.actions());
        From.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::ActionAdded)
            FOther.addAction(static_cast<QActionEvent*>(Event)->action());
        else if (Event->type() == QEvent::ActionRemoved)
            FOther.removeAction(static_cast<QActionEvent*>(Event)->action());
        // From must still handle the event itself.
        return false;
    }

private:
    QWidget& FOther;
};

} // namespace

void ShareActions(QWidget& From, QWidget& Other) {
    new TActionMirror(From, Other);
}

void PressOnReturn(std::initializer_list<QPushButton*> Buttons) {
    for (QPushButton* Button : Buttons)
        new TReturnPresses(Button);
}

} // namespace tonvale
