#include "ui/widgets/desktop_window.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace tonvale {

namespace {

// How long after the first show a frame may still arrive, and how often to
// look: Qt learns the frame's size from the window manager without telling
// the widget.
constexpr int FrameWaitMs = 2000;
constexpr int FrameLookMs = 50;

class TCentreAndFocus final : public QObject {
public:
    explicit TCentreAndFocus(QWidget* Window)
        : QObject(Window), FWindow(Window), FLook(new QTimer(this)) {
        Window->installEventFilter(this);
        FLook->setInterval(FrameLookMs);
        connect(FLook, &QTimer::timeout, this, [this] {
            if (FWindow->frameGeometry().size() != FCentredFrame)
                Centre();
        });
    }

    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
        switch (Event->type()) {
        case QEvent::Show:
            if (!FShown) {
                FShown = true;
                Centre();
                FWindow->activateWindow();
                FLook->start();
                QTimer::singleShot(FrameWaitMs, this, [this] { deleteLater(); });
            }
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
    QTimer* FLook;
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
