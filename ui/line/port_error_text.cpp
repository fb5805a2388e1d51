#include "ui/line/port_error_text.h"

#include <QCoreApplication>

namespace tonvale {

namespace {

struct TPortText {
    Q_DECLARE_TR_FUNCTIONS(PortError)
};

using platform::PortStep;
using platform::PortWhy;

QString From(const std::string& Text) {
    return QString::fromStdString(Text);
}

QString SystemWords(const TComError& Error) {
    if (!Error.SystemText.empty())
        return From(Error.SystemText);
    return TPortText::tr("system error %1").arg(Error.SystemCode);
}

QString StaleText(const TComError& Error, const QString& Why) {
    return TPortText::tr("%1 is a stale lock (%2) of user %3, and it could not be removed: %4. "
                         "Remove it as that user, or with: sudo rm %1")
        .arg(From(Error.Other), Why, From(Error.Owner), SystemWords(Error));
}

// What the module and the line say without naming anything.
QString LineText(PortWhy Why) {
    switch (Why) {
    case PortWhy::AlreadyOpen:
        return TPortText::tr("a port is open already");
    case PortWhy::NotOpen:
        return TPortText::tr("no port is open");
    case PortWhy::NotOpened:
        return TPortText::tr("the port could not be opened");
    case PortWhy::SettingsUnread:
        return TPortText::tr("the line settings could not be read");
    case PortWhy::SettingsRefused:
        return TPortText::tr("the driver did not take the line settings");
    case PortWhy::WriteFailed:
        return TPortText::tr("the write failed");
    case PortWhy::PartWritten:
        return TPortText::tr("the line took only part of the data");
    case PortWhy::DrainFailed:
        return TPortText::tr("the driver's queue did not drain");
    case PortWhy::Vanished:
        return TPortText::tr("its device vanished or hung up");
    case PortWhy::Stalled:
        return TPortText::tr("the line took no data for one second");
    case PortWhy::UnknownFormat:
        return TPortText::tr("the line format is not one a serial port takes");
    case PortWhy::SettingsNotHeld:
        return TPortText::tr("the driver did not take all of the line settings");
    case PortWhy::NotOurPort:
        return TPortText::tr("not a port that this program opened");
    case PortWhy::NegativeInputCount:
        return TPortText::tr("the driver reported a negative input count");
    default:
        return {};
    }
}

// What is said of the device, the link or the folder at Name.
QString DeviceText(const TComError& Error) {
    const QString Name = From(Error.Name);
    switch (Error.Why) {
    case PortWhy::AtPath:
        return TPortText::tr("%1: %2").arg(Name, SystemWords(Error));
    case PortWhy::AtPathNeedsGroup:
        return TPortText::tr("%1: %2. Serial ports need membership of the dialout group: sudo "
                             "adduser $USER dialout, then log out and in again.")
            .arg(Name, SystemWords(Error));
    case PortWhy::ProbeNotOpened:
        return TPortText::tr("%1: the port could not be opened").arg(Name);
    case PortWhy::NamesNoDevice:
        return TPortText::tr("%1 names no device").arg(Name);
    case PortWhy::CannotReturn:
        return TPortText::tr("%1 cannot come back as the device it was").arg(Name);
    case PortWhy::LeadsNowhere:
        return TPortText::tr("%1 leads to no device").arg(Name);
    case PortWhy::NowAnother: {
        const QString What = !Error.Other.empty() ? From(Error.Other)
                             : !Error.Owner.empty()
                                 ? TPortText::tr("a terminal of user %1").arg(From(Error.Owner))
                                 : QString();
        return What.isEmpty()
                   ? TPortText::tr("%1 is now another device, not using it").arg(Name)
                   : TPortText::tr("%1 is now another device (%2), not using it").arg(Name, What);
    }
    case PortWhy::LinkTookNumber:
        return TPortText::tr("%1 is the link it was, and what it leads to now took the number of "
                             "the device that went away; not using it")
            .arg(Name);
    case PortWhy::ChangedAfterCheck:
        return TPortText::tr("%1 changed after it was identified").arg(Name);
    case PortWhy::LedElsewhere:
        return TPortText::tr("%1 led elsewhere while it was opened").arg(Name);
    case PortWhy::NotAPort:
        return TPortText::tr("%1: not a serial port, its line settings cannot be read: %2")
            .arg(Name, SystemWords(Error));
    case PortWhy::PseudoTerminalMaster:
        return TPortText::tr("%1: the master side of a pseudo-terminal, not a serial port")
            .arg(Name);
    case PortWhy::NotATerminal:
        return TPortText::tr("%1: not a terminal but a %2 device").arg(Name, From(Error.Other));
    case PortWhy::NotACharacterDevice:
        return TPortText::tr("%1: not a character device").arg(Name);
    case PortWhy::RefusedLink:
        return TPortText::tr("%1 is a link that another user made in a folder that everyone may "
                             "write; Tonvale does not open a port through it")
            .arg(Name);
    case PortWhy::HeldWithFlock:
        return TPortText::tr("%1 is held by another program, which has its flock lock").arg(Name);
    case PortWhy::HeldExclusive:
        return TPortText::tr(
                   "%1 is held by another program, which put the terminal in exclusive mode")
            .arg(Name);
    case PortWhy::Held:
        return TPortText::tr("%1 is held by another program: %2").arg(Name, SystemWords(Error));
    default:
        return {};
    }
}

// What a lock file says: Name is the device, Other the lock file.
QString LockText(const TComError& Error) {
    const QString Device = From(Error.Name);
    const QString Lock = From(Error.Other);
    switch (Error.Why) {
    case PortWhy::LockedByProcess:
        return TPortText::tr("%1 is locked by process %2 (%3)")
            .arg(Device, QString::number(Error.Number), Lock);
    case PortWhy::LockUnreadable:
        return TPortText::tr("%1 is locked (%2), and the lock file cannot be read: %3")
            .arg(Device, Lock, SystemWords(Error));
    case PortWhy::LockIsFolder:
        return TPortText::tr("%1 is a folder, not a lock file, and no lock of %2 can be made while "
                             "it is there; remove it with: rmdir %1")
            .arg(Lock, Device);
    case PortWhy::LockBeingTaken:
        return TPortText::tr("%1 is being locked by another program (%2 holds no process ID yet); "
                             "try again in a few seconds")
            .arg(Device, Lock);
    case PortWhy::LockStaleUnwritten:
        return StaleText(
            Error, TPortText::tr("it has held no process ID for %1 seconds").arg(Error.Number));
    case PortWhy::LockStaleEnded:
        return StaleText(Error, TPortText::tr("its process %1 has ended").arg(Error.Number));
    case PortWhy::LockStaleNoProcess:
        return StaleText(Error, TPortText::tr("it names no process (%1)").arg(Error.Number));
    case PortWhy::LockFolderUnwritable:
        return TPortText::tr("%1 cannot be written (%2): no lock file is made")
            .arg(Device, SystemWords(Error));
    case PortWhy::LockTemporaryNotMade:
        return TPortText::tr("%1: the temporary lock file could not be made: %2")
            .arg(Device, SystemWords(Error));
    case PortWhy::LockKeptComingBack:
        return TPortText::tr("%1: the lock file kept coming back; another program may be taking it")
            .arg(Lock);
    default:
        return {};
    }
}

QString OwnText(const TComError& Error) {
    if (Error.Why == PortWhy::None)
        return {};
    if (Error.Why == PortWhy::System)
        return SystemWords(Error);
    if (QString Text = LineText(Error.Why); !Text.isEmpty())
        return Text;
    if (QString Text = DeviceText(Error); !Text.isEmpty())
        return Text;
    return LockText(Error);
}

} // namespace

QString PortErrorText(const TComError& Error) {
    const QString Own = OwnText(Error);
    switch (Error.Step) {
    case PortStep::None:
        break;
    case PortStep::Settings:
        return TPortText::tr("its line settings could not be applied: %1").arg(Own);
    case PortStep::NoReturn:
        return TPortText::tr("%1; %2 carries nothing that tells it from the next device to get "
                             "its name")
            .arg(Own, From(Error.StepDevice));
    }
    return Own;
}

} // namespace tonvale
