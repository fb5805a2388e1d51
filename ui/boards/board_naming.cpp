#include "ui/boards/board_naming.h"

#include "ui/boards/board_book.h"

#include <QObject>

namespace tonvale {

std::optional<TNamedBoard> NameBoard(const TPortDevice& Found, std::uint8_t Port,
                                     const TBoardNaming& Naming, QString& Problem) {
    TBoardBook Book = TBoardBook::Load();
    Problem = Book.Unreadable;
    if (!Problem.isEmpty())
        return std::nullopt;
    const QString Identity = BoardIdentityOf(Found, Port);
    TBoardRecord* Board = Book.OfIdentity(Identity);
    Problem = BoardNameProblem(Naming.Name, Book.Boards, Board);
    if (!Problem.isEmpty())
        return std::nullopt;
    TNamedBoard Named;
    if (Board == nullptr) {
        Book.Boards.emplace_back();
        Board = &Book.Boards.back();
        Board->Identity = Identity;
        Board->Gains = Naming.Gains;
        Board->Muted = Naming.Muted;
    } else {
        Named.Before = Board->Name;
    }
    Board->Name = Naming.Name;
    Board->IdentityText = BoardIdentityText(Found, Port);
    Board->LastPort = Port;
    if (Naming.MostBoostTenths)
        Board->MostBoostTenths = *Naming.MostBoostTenths;
    if (Naming.StartPreset)
        Board->StartPreset = *Naming.StartPreset;
    Named.Board = *Board;
    if (const TSaveResult Saved = Book.Save(); !Saved) {
        Problem = Saved.Error();
        return std::nullopt;
    }
    return Named;
}

} // namespace tonvale
