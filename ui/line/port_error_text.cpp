#include "ui/line/port_error_text.h"

#include <QCoreApplication>

namespace tonvale {

namespace {

// The words in the user's language, or as the sources have them (for the log).
struct TWords {
    bool Translated = true;
    QString Say(const char* Source) const {
        return Translated ? QCoreApplication::translate("PortError", Source)
                          : QString::fromUtf8(Source);
    }
};

using platform::PortStep;
using platform::PortWhy;

QString From(const std::string& Text) {
    return QString::fromStdString(Text);
}

QString SystemWords(const TWords& W, const TComError& Error) {
    if (!Error.SystemText.empty())
        return From(Error.SystemText);
    return W.Say(QT_TRANSLATE_NOOP("PortError", "system error %1")).arg(Error.SystemCode);
}

QString StaleText(const TWords& W, const TComError& Error, const QString& Why) {
    return W
        .Say(QT_TRANSLATE_NOOP(
            "PortError", "%1 is a stale lock (%2) of user %3, and it could not be removed: %4. "
                         "Remove it as that user, or with: sudo rm %1"))
        .arg(From(Error.Other), Why, From(Error.Owner), SystemWords(W, Error));
}

// What the module and the line say without naming anything.
QString LineText(const TWords& W, PortWhy Why) {
    switch (Why) {
    case PortWhy::AlreadyOpen:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "a port is open already"));
    case PortWhy::NotOpen:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "no port is open"));
    case PortWhy::NotOpened:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the port could not be opened"));
    case PortWhy::SettingsUnread:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the line settings could not be read"));
    case PortWhy::SettingsRefused:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the driver did not take the line settings"));
    case PortWhy::WriteFailed:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the write failed"));
    case PortWhy::PartWritten:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the line took only part of the data"));
    case PortWhy::DrainFailed:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the driver's queue did not drain"));
    case PortWhy::Vanished:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "its device vanished or hung up"));
    case PortWhy::Stalled:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the line took no data for one second"));
    case PortWhy::UnknownFormat:
        return W.Say(
            QT_TRANSLATE_NOOP("PortError", "the line format is not one a serial port takes"));
    case PortWhy::SettingsNotHeld:
        return W.Say(
            QT_TRANSLATE_NOOP("PortError", "the driver did not take all of the line settings"));
    case PortWhy::NotOurPort:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "not a port that this program opened"));
    case PortWhy::NegativeInputCount:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "the driver reported a negative input count"));
    default:
        return {};
    }
}

// What is said of the device, the link or the folder at Name.
QString DeviceText(const TWords& W, const TComError& Error) {
    const QString Name = From(Error.Name);
    switch (Error.Why) {
    case PortWhy::AtPath:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1: %2")).arg(Name, SystemWords(W, Error));
    case PortWhy::AtPathNeedsGroup:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1: %2. Serial ports need membership of the dialout group: sudo "
                             "adduser $USER dialout, then log out and in again."))
            .arg(Name, SystemWords(W, Error));
    case PortWhy::ProbeNotOpened:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1: the port could not be opened")).arg(Name);
    case PortWhy::NamesNoDevice:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 names no device")).arg(Name);
    case PortWhy::CannotReturn:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 cannot come back as the device it was"))
            .arg(Name);
    case PortWhy::LeadsNowhere:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 leads to no device")).arg(Name);
    case PortWhy::NowAnother: {
        const QString What = !Error.Other.empty() ? From(Error.Other)
                             : !Error.Owner.empty()
                                 ? W.Say(QT_TRANSLATE_NOOP("PortError", "a terminal of user %1"))
                                       .arg(From(Error.Owner))
                                 : QString();
        return What.isEmpty()
                   ? W.Say(QT_TRANSLATE_NOOP("PortError", "%1 is now another device, not using it"))
                         .arg(Name)
                   : W.Say(QT_TRANSLATE_NOOP("PortError",
                                             "%1 is now another device (%2), not using it"))
                         .arg(Name, What);
    }
    case PortWhy::LinkTookNumber:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1 is the link it was, and what it leads to now took the number of "
                             "the device that went away; not using it"))
            .arg(Name);
    case PortWhy::ChangedAfterCheck:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 changed after it was identified"))
            .arg(Name);
    case PortWhy::LedElsewhere:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 led elsewhere while it was opened"))
            .arg(Name);
    case PortWhy::NotAPort:
        return W
            .Say(QT_TRANSLATE_NOOP("PortError",
                                   "%1: not a serial port, its line settings cannot be read: %2"))
            .arg(Name, SystemWords(W, Error));
    case PortWhy::PseudoTerminalMaster:
        return W
            .Say(QT_TRANSLATE_NOOP("PortError",
                                   "%1: the master side of a pseudo-terminal, not a serial port"))
            .arg(Name);
    case PortWhy::NotATerminal:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1: not a terminal but a %2 device"))
            .arg(Name, From(Error.Other));
    case PortWhy::NotACharacterDevice:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1: not a character device")).arg(Name);
    case PortWhy::RefusedLink:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1 is a link that another user made in a folder that everyone may "
                             "write; Tonvale does not open a port through it"))
            .arg(Name);
    case PortWhy::HeldWithFlock:
        return W
            .Say(QT_TRANSLATE_NOOP("PortError",
                                   "%1 is held by another program, which has its flock lock"))
            .arg(Name);
    case PortWhy::HeldExclusive:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError",
                "%1 is held by another program, which put the terminal in exclusive mode"))
            .arg(Name);
    case PortWhy::Held:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 is held by another program: %2"))
            .arg(Name, SystemWords(W, Error));
    default:
        return {};
    }
}

// What a lock file says: Name is the device, Other the lock file.
QString LockText(const TWords& W, const TComError& Error) {
    const QString Device = From(Error.Name);
    const QString Lock = From(Error.Other);
    switch (Error.Why) {
    case PortWhy::LockedByProcess:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "%1 is locked by process %2 (%3)"))
            .arg(Device, QString::number(Error.Number), Lock);
    case PortWhy::LockUnreadable:
        return W
            .Say(QT_TRANSLATE_NOOP("PortError",
                                   "%1 is locked (%2), and the lock file cannot be read: %3"))
            .arg(Device, Lock, SystemWords(W, Error));
    case PortWhy::LockIsFolder:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1 is a folder, not a lock file, and no lock of %2 can be made while "
                             "it is there; remove it with: rmdir %1"))
            .arg(Lock, Device);
    case PortWhy::LockBeingTaken:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1 is being locked by another program (%2 holds no process ID yet); "
                             "try again in a few seconds"))
            .arg(Device, Lock);
    case PortWhy::LockStaleUnwritten:
        return StaleText(
            W, Error,
            W.Say(QT_TRANSLATE_NOOP("PortError", "it has held no process ID for %1 seconds"))
                .arg(Error.Number));
    case PortWhy::LockStaleEnded:
        return StaleText(
            W, Error,
            W.Say(QT_TRANSLATE_NOOP("PortError", "its process %1 has ended")).arg(Error.Number));
    case PortWhy::LockStaleNoProcess:
        return StaleText(
            W, Error,
            W.Say(QT_TRANSLATE_NOOP("PortError", "it names no process (%1)")).arg(Error.Number));
    case PortWhy::LockFolderUnwritable:
        return W
            .Say(QT_TRANSLATE_NOOP("PortError", "%1 cannot be written (%2): no lock file is made"))
            .arg(Device, SystemWords(W, Error));
    case PortWhy::LockTemporaryNotMade:
        return W
            .Say(
                QT_TRANSLATE_NOOP("PortError", "%1: the temporary lock file could not be made: %2"))
            .arg(Device, SystemWords(W, Error));
    case PortWhy::LockKeptComingBack:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError",
                "%1: the lock file kept coming back; another program may be taking it"))
            .arg(Lock);
    default:
        return {};
    }
}

QString OwnText(const TWords& W, const TComError& Error) {
    if (Error.Why == PortWhy::None)
        return {};
    if (Error.Why == PortWhy::System)
        return SystemWords(W, Error);
    if (QString Text = LineText(W, Error.Why); !Text.isEmpty())
        return Text;
    if (QString Text = DeviceText(W, Error); !Text.isEmpty())
        return Text;
    return LockText(W, Error);
}

} // namespace

QString PortErrorText(const TComError& Error, EPortWords Words) {
    const TWords W{Words == EPortWords::Translated};
    const QString Own = OwnText(W, Error);
    switch (Error.Step) {
    case PortStep::None:
        break;
    case PortStep::Settings:
        return W.Say(QT_TRANSLATE_NOOP("PortError", "its line settings could not be applied: %1"))
            .arg(Own);
    case PortStep::NoReturn:
        return W
            .Say(QT_TRANSLATE_NOOP(
                "PortError", "%1; %2 carries nothing that tells it from the next device to get "
                             "its name"))
            .arg(Own, From(Error.StepDevice));
    }
    return Own;
}

} // namespace tonvale
