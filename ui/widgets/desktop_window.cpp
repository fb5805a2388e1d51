#include "ui/widgets/desktop_window.h"

#include <QEvent>
#include <QImageReader>
#include <QPixmap>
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
// Found by this name while the placing goes on (its looks wake the window).
const QString PlacingName = QStringLiteral("tonvale-placing");

class TCentreAndFocus final : public QObject {
public:
    TCentreAndFocus(QWidget* Window, QPoint Offset)
        : QObject(Window), FWindow(Window), FLook(new QTimer(this)), FOffset(Offset) {
        setObjectName(PlacingName);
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
                QTimer::singleShot(FrameWaitMs, this, [this] { Finish(); });
            }
            break;
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (FShown)
                Finish(); // the user has taken over
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Done at once, although the object goes only when the event loop next
    // deletes what is due.
    void Finish() {
        FLook->stop();
        setObjectName(QString());
        deleteLater();
    }

    void Centre() {
        const QScreen* Screen = FWindow->screen();
        if (Screen == nullptr)
            return;
        QRect Frame = FWindow->frameGeometry();
        FCentredFrame = Frame.size();
        Frame.moveCenter(Screen->availableGeometry().center() + FOffset);
        // A window's position is its frame's.
        FWindow->move(Frame.topLeft());
    }

    QWidget* FWindow;
    QTimer* FLook;
    QPoint FOffset;
    bool FShown = false;
    QSize FCentredFrame;
};

} // namespace

// Read as the PNG it is: a reader left to find the format loads every image
// plugin Qt has to ask it, and keeps them for the rest of the run.
QIcon ProgramIcon() {
    QImageReader Reader(QStringLiteral(":/tonvale/tonvale.png"), "png");
    Reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(Reader.read()));
}

void CentreAndFocusWhenShown(QWidget& Window, QPoint Offset) {
    new TCentreAndFocus(&Window, Offset);
}

QPoint CascadeOffset(int Number) {
    constexpr int Step = 32;
    constexpr int Steps = 8;
    const int Along = Number % Steps;
    return {Along * Step, Along * Step};
}

} // namespace tonvale
