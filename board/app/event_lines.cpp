/*
 * Turns events into printable lines and holds back errors that match an earlier one once their
 * numbers are masked. A map keyed by the masked text keeps the counts, and a separate list keeps
 * the order in which the keys were first seen; the two are filled and emptied together. An event
 * that is not an error flushes both before its own line, and at the end of input the caller has to
 * flush.
 */
#include "board/app/event_lines.h"

#include <variant>

namespace tonvale::board {
namespace {

// 4096 as "4,096".
std::string GroupedCount(std::size_t Count) {
    std::string Digits = std::to_string(Count);
    // Goes from right to left, so an insertion never shifts a position still to come: 1234567 gets
    // commas at 4, then at 1. The index is signed because a two-digit count starts it at -1.
    for (auto At = static_cast<std::ptrdiff_t>(Digits.size()) - 3; At > 0; At -= 3)
        Digits.insert(static_cast<std::size_t>(At), ",");
    return Digits;
}

// The kind of an error: its line with every number ("0x42", "17") as '#'.
std::string KindOf(const std::string& Line) {
    std::string Kind;
    for (std::size_t I = 0; I < Line.size();) {
        const auto Digit = [&](std::size_t At, bool Hex) {
            const char C = Line[At];
            return (C >= '0' && C <= '9') ||
                   (Hex && ((C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f')));
        };
        const bool Hex = Line.compare(I, 2, "0x") == 0;
        std::size_t End = Hex ? I + 2 : I;
        while (End < Line.size() && Digit(End, Hex))
            ++End;
        // A bare "0x" without hex digits is copied as it stands, while "0x42 after 17" becomes "#
        // after #".
        if (End == I || (Hex && End == I + 2)) {
            Kind.push_back(Line[I++]);
            continue;
        }
        Kind.push_back('#');
        I = End;
    }
    return Kind;
}

} // namespace

std::vector<std::string> TEventLines::Add(const TBoardEvent& Event) {
    std::string Line = FormatEvent(Event);
    if (!std::holds_alternative<TErrorEvent>(Event)) {
        std::vector<std::string> Lines = Flush();
        Lines.push_back(std::move(Line));
        return Lines;
    }
    std::string Kind = KindOf(Line);
    // Copies Kind into the map, so it can still be moved into FOrder below. A known key leaves its
    // entry untouched, and First stays the line that was printed.
    const auto [Shown, First] = FKinds.try_emplace(Kind, TKind{Line});
    if (!First) {
        ++Shown->second.Repeats;
        Shown->second.Varied = Shown->second.Varied || Line != Shown->second.First;
        return {};
    }
    FOrder.push_back(std::move(Kind));
    return {std::move(Line)};
}

std::vector<std::string> TEventLines::Flush() {
    std::vector<std::string> Lines;
    for (const std::string& Kind : FOrder) {
        const TKind& Shown = FKinds[Kind];
        const std::size_t Count = Shown.Repeats;
        if (Count > 0)
            Lines.push_back(Shown.First + " (repeated " + GroupedCount(Count) +
                            (Count == 1 ? " time" : " times") +
                            (Shown.Varied ? ", with other values)" : ")"));
    }
    FKinds.clear();
    FOrder.clear();
    return Lines;
}

} // namespace tonvale::board
