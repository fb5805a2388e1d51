#include "ui/desktop_window.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tonvale {

namespace {

// How long after the first show a frame may still arrive.
constexpr int FrameWaitMs = 2000;

class TCentreAndFocus final : public QObject {
public:
    explicit TCentreAndFocus(QWidget* Window) : QObject(Window), FWindow(Window) {
        Window->installEventFilter(this);
    }

    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::Show:
            if (!FShown) {
                FShown = true;
                Centre();
                FWindow->activateWindow();
                QTimer::singleShot(FrameWaitMs, this, [this] { deleteLater(); });
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Our own move, or the window manager wrapping the window in a
            // frame; only the frame's arrival needs another look.
            if (FShown && FWindow->frameGeometry().size() != FCentredFrame)
                Centre();
            break;
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (FShown)
                deleteLater(); // the user has taken over
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Centre() {
        const QScreen* Screen = FWindow->screen();
        if (Screen == nullptr)
            return;
        QRect Frame = FWindow->frameGeometry();
        FCentredFrame = Frame.size();
        Frame.moveCenter(Screen->availableGeometry().center());
        // A window's position is its frame's.
        FWindow->move(Frame.topLeft());
    }

    QWidget* FWindow;
    bool FShown = false;
    QSize FCentredFrame;
};

} // namespace

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/tonvale/tonvale.png"));
}

void CentreAndFocusWhenShown(QWidget& Window) {
    new TCentreAndFocus(&Window);
}

} // namespace tonvale
