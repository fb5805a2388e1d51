#include "ui/line/line_status.h"

#include "ui/line/port_error_text.h"
#include "ui/widgets/desktop_window.h"
#include "ui/widgets/shown_text.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSerial, "tonvale.serial", QtInfoMsg)

namespace tonvale {

namespace {
struct TLineText {
    Q_DECLARE_TR_FUNCTIONS(LineStatus)
};
} // namespace

QString PortName(const TLineStatus& Status) {
    return QString::fromStdString(ComPortName(Status.Port));
}

QString ReasonText(const TLineStatus& Status) {
    return PortErrorText(Status.Reason);
}

bool HasReason(const TLineStatus& Status) {
    return Status.Reason.Why != platform::PortWhy::None;
}

QString PortProblemText(const TLineStatus& Status) {
    const QString What = Status.State == ELineState::NoPort
                             ? TLineText::tr("%1 could not be opened.\n\n%2")
                             : TLineText::tr("%1 is open, but %2.");
    return What.arg(PortName(Status), Escaped(ReasonText(Status)));
}

QString LineCaption(const TLineStatus& Status, const QString& Board) {
    const QString Subject = Board.isEmpty() ? PortName(Status) : Board;
    switch (Status.State) {
    case ELineState::Ready:
        break;
    case ELineState::NoPort:
        return TLineText::tr("%1 - no port").arg(WindowCaption);
    case ELineState::Stalled:
        return TLineText::tr("%1 - %2 not taking data").arg(WindowCaption, Subject);
    case ELineState::Gone:
        return TLineText::tr("%1 - %2 gone, waiting for it").arg(WindowCaption, Subject);
    case ELineState::Lost:
        return TLineText::tr("%1 - %2 lost, choose a port").arg(WindowCaption, Subject);
    }
    return Board.isEmpty() ? WindowCaption : WindowCaption + QStringLiteral(" - ") + Board;
}

QString LostPortText(const TLineStatus& Status, const QKeySequence& SelectPortKeys) {
    return TLineText::tr("%1 went away for good: %2.\n\nChoose a port again with Select port... "
                         "(%3).")
        .arg(PortName(Status), Escaped(ReasonText(Status)),
             SelectPortKeys.toString(QKeySequence::NativeText));
}

void LogLineStatus(const TLineStatus& Status, ELineState Before, const QString& Board) {
    const QString Port = PortName(Status);
    const QString Reason = PortErrorText(Status.Reason, EPortWords::Source);
    switch (Status.State) {
    case ELineState::Ready:
        if (Before == ELineState::Stalled)
            qCInfo(lcSerial).noquote() << Port << "takes data again; the board got its state again";
        else if (Before == ELineState::Gone && !Board.isEmpty())
            qCInfo(lcSerial).noquote()
                << Board << "is back on" << Port + "; the board got the whole start-up";
        else if (Before == ELineState::Gone)
            qCInfo(lcSerial).noquote() << Port << "is back; the board got the whole start-up";
        else if (Reason.isEmpty())
            qCInfo(lcSerial).noquote() << Port << "is open";
        else
            qCWarning(lcSerial).noquote() << Port << "is open, but" << Reason;
        break;
    case ELineState::NoPort:
        if (Reason.isEmpty())
            qCInfo(lcSerial).noquote() << "no port in use";
        else
            qCWarning(lcSerial).noquote() << Port << "could not be opened:" << Reason;
        break;
    case ELineState::Stalled:
        qCWarning(lcSerial).noquote()
            << Port << "is not taking data (" + Reason + "); sends are dropped until it does";
        break;
    case ELineState::Gone:
        if (Before == ELineState::Gone)
            qCWarning(lcSerial).noquote() << Port + ":" << Reason;
        else
            qCWarning(lcSerial).noquote()
                << Port << "went away (" + Reason + "); waiting for it to return";
        break;
    case ELineState::Lost:
        qCWarning(lcSerial).noquote()
            << Port
            << "went away for good (" + Reason + "); choose a port again with Select port...";
        break;
    }
}

} // namespace tonvale
