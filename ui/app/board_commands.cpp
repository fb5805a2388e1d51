#include "ui/app/board_commands.h"

#include "device/platform/com_port_name.h"
#include "ui/app/console.h"
#include "ui/boards/board_naming.h"
#include "ui/boards/board_place.h"
#include "ui/line/port_error_text.h"
#include "ui/presets/start_gains.h"
#include "ui/widgets/shown_text.h"

#include <QFileInfo>
#include <QObject>

namespace tonvale {
namespace {

constexpr int Done = 0;
constexpr int NotDone = 1;

QString PortText(std::uint8_t Port) {
    return QString::fromStdString(ComPortName(Port));
}

int Failed(const QString& Text) {
    PrintLine(stderr, Text);
    return NotDone;
}

// What the name-board line says of the device: its path, and what tells it.
QString DeviceText(const TPortDevice& Found, std::uint8_t Port) {
    return QStringLiteral("%1, %2").arg(Escaped(QString::fromStdString(Found.Device)),
                                        BoardIdentityText(Found, Port));
}

int NameBoardOnPort(const TStartOptions& Start) {
    const auto Port = static_cast<std::uint8_t>(Start.Port);
    // A board in a window's hands is busy, and still the board.
    if (const TComError Probe = ProbeComPort(Port);
        Probe.Fault != TComFault::None && Probe.Fault != TComFault::Busy)
        return Failed(QObject::tr("%1 cannot be named a board: %2")
                          .arg(PortText(Port), PortErrorText(Probe)));
    const auto Found = IdentifyComPort(Port);
    if (!Found)
        return Failed(QObject::tr("%1 leads to no device; nothing was named").arg(PortText(Port)));
    TBoardNaming Naming;
    Naming.Name = Start.NameBoard;
    Naming.MostBoostTenths = Start.MostBoostTenths;
    if (Start.StartPreset && !Start.StartPreset->isEmpty()) {
        // Checked now: a start preset that cannot be read would send nothing.
        const TStartGains Read = ReadStartGains(*Start.StartPreset, {});
        if (!Read.Refusal.isEmpty())
            return Failed(Read.Refusal);
        Naming.StartPreset = QFileInfo(*Start.StartPreset).absoluteFilePath();
    } else if (Start.StartPreset) {
        Naming.StartPreset = QString();
    }
    QString Problem;
    const auto Named = NameBoard(*Found, Port, Naming, Problem);
    if (!Named)
        return Failed(Problem);
    const TBoardRecord* Board = &Named->Board;
    const QString Before = Named->Before;
    const QString Device = DeviceText(*Found, Port);
    const QString Boost =
        Board->MostBoostTenths < MaxGainTenths
            ? QObject::tr(", most boost %1").arg(BoostText(Board->MostBoostTenths))
            : QString();
    if (!Before.isEmpty() && Before != Board->Name)
        PrintLine(stdout, QObject::tr("the board %1 on %2 (%3) is now named %4%5")
                              .arg(Before, PortText(Port), Device, Board->Name, Boost));
    else
        PrintLine(stdout, QObject::tr("%1 is the board on %2 (%3)%4")
                              .arg(Board->Name, PortText(Port), Device, Boost));
    return Done;
}

int ForgetBoard(const TStartOptions& Start) {
    TBoardBook Book = TBoardBook::Load();
    if (!Book.Unreadable.isEmpty())
        return Failed(Book.Unreadable);
    const TBoardRecord* Board = Book.Find(Start.ForgetBoard);
    if (Board == nullptr)
        return Failed(QObject::tr("no board is named %1; known boards: %2")
                          .arg(EscapedCut(Start.ForgetBoard), Book.KnownNames()));
    const QString Name = Board->Name;
    Book.Forget(Name);
    if (const TSaveResult Saved = Book.Save(); !Saved)
        return Failed(QObject::tr("%1 was not forgotten: %2").arg(Name, Saved.Error()));
    PrintLine(stdout, QObject::tr("%1 is forgotten").arg(Name));
    return Done;
}

// One line a board, for scripts: name, port or "-", identity, present or
// absent, separated by tabs (which no name holds).
int ListBoards() {
    const TBoardBook Book = TBoardBook::Load();
    if (!Book.Unreadable.isEmpty())
        return Failed(Book.Unreadable);
    QString Lines;
    for (const TBoardRecord& Board : Book.Boards) {
        const auto Port = PortOfBoard(Board);
        Lines += QStringList{Board.Name, Port ? PortText(*Port) : QStringLiteral("-"),
                             Escaped(Board.IdentityText),
                             Port ? QStringLiteral("present") : QStringLiteral("absent")}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n');
    }
    std::fputs(Lines.toUtf8().constData(), stdout);
    std::fflush(stdout);
    return Done;
}

} // namespace

std::optional<int> RunBoardCommand(const TStartOptions& Start) {
    if (!Start.NameBoard.isEmpty())
        return NameBoardOnPort(Start);
    if (!Start.ForgetBoard.isEmpty())
        return ForgetBoard(Start);
    if (Start.ListBoards)
        return ListBoards();
    return std::nullopt;
}

std::optional<int> FindNamedBoard(TStartOptions& Start) {
    const TBoardBook Book = TBoardBook::Load();
    if (Start.Board.isEmpty()) {
        const auto Port = static_cast<std::uint8_t>(Start.Port);
        if (const TBoardRecord* Board = Port != 0 ? BoardOnPort(Book, Port) : nullptr)
            Start.BoardMostBoost = Board->MostBoostTenths;
        return std::nullopt;
    }
    const TBoardRecord* Board = Book.Find(Start.Board);
    if (Board == nullptr)
        return Failed(QObject::tr("no board is named %1; known boards: %2")
                          .arg(EscapedCut(Start.Board), Book.KnownNames()));
    const auto Port = PortOfBoard(*Board);
    if (!Port) {
        const QString Seen = Board->LastPort != 0
                                 ? QObject::tr(", last seen on %1").arg(PortText(Board->LastPort))
                                 : QString();
        return Failed(QObject::tr("%1 (%2%3) is not plugged in; known boards: %4")
                          .arg(Board->Name, Board->IdentityText, Seen, Book.KnownNames()));
    }
    Start.Port = *Port;
    Start.Board = Board->Name;
    Start.BoardMostBoost = Board->MostBoostTenths;
    return std::nullopt;
}

} // namespace tonvale
