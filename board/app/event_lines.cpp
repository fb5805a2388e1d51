#include "board/app/event_lines.h"

#include <variant>

namespace tonvale::board {
namespace {

// 4096 as "4,096".
std::string GroupedCount(std::size_t Count) {
    std::string Digits = std::to_string(Count);
    for (auto At = static_cast<std::ptrdiff_t>(Digits.size()) - 3; At > 0; At -= 3)
        Digits.insert(static_cast<std::size_t>(At), ",");
    return Digits;
}

} // namespace

std::vector<std::string> TEventLines::Add(const TBoardEvent& Event) {
    std::string Line = FormatEvent(Event);
    if (!std::holds_alternative<TErrorEvent>(Event)) {
        std::vector<std::string> Lines = Flush();
        Lines.push_back(std::move(Line));
        return Lines;
    }
    const auto [Shown, First] = FRepeats.try_emplace(Line, 0);
    if (!First) {
        ++Shown->second;
        return {};
    }
    FOrder.push_back(Line);
    return {std::move(Line)};
}

std::vector<std::string> TEventLines::Flush() {
    std::vector<std::string> Lines;
    for (const std::string& Line : FOrder) {
        const std::size_t Count = FRepeats[Line];
        if (Count > 0)
            Lines.push_back(Line + " (repeated " + GroupedCount(Count) +
                            (Count == 1 ? " time)" : " times)"));
    }
    FRepeats.clear();
    FOrder.clear();
    return Lines;
}

} // namespace tonvale::board
