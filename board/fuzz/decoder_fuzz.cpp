// Any bytes at all: the board must neither crash nor grow without bound, and
// must decode the same whichever pieces the bytes arrive in.

#include "board/decoder/board.h"
#include "board/decoder/response.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace tonvale::board;

namespace {

// A trap stops the process even in builds where assert compiles to nothing, so the fuzzer sees a
// failed check as a crash.
void Check(bool Condition) {
    if (!Condition)
        __builtin_trap();
}

std::vector<TBoardEvent> FeedInPieces(std::span<const std::uint8_t> Bytes) {
    // Two cut points taken from the input itself.
    const std::size_t Size = Bytes.size();
    // The remainders keep 0 <= First <= Second <= Size, so pieces may be empty but not out of
    // range. With four bytes starting 02 01, First is 15838 % 5 = 3 and Second is 3 + 104729 % 2 =
    // 4.
    const std::size_t First = Size ? (Bytes[0] * 7919u) % (Size + 1) : 0;
    const std::size_t Second = Size > 1 ? First + (Bytes[1] * 104729u) % (Size - First + 1) : Size;
    TBoard Board;
    std::vector<TBoardEvent> All = Board.Feed(Bytes.first(First));
    for (TBoardEvent& E : Board.Feed(Bytes.subspan(First, Second - First)))
        All.push_back(std::move(E));
    for (TBoardEvent& E : Board.Feed(Bytes.subspan(Second)))
        All.push_back(std::move(E));
    return All;
}

// Recounts errors and codec writes from the events, so a counter that drifts from what was emitted
// is caught. Formatting and the response run on whatever state the input produced.
void CheckState(const TBoardState& State, const std::vector<TBoardEvent>& Events,
                std::size_t Size) {
    std::uint64_t Errors = 0;
    std::uint64_t CodecWrites = 0;
    for (const TBoardEvent& E : Events) {
        Errors += std::holds_alternative<TErrorEvent>(E);
        CodecWrites += std::holds_alternative<TCodecWriteEvent>(E);
        Check(!FormatEvent(E).empty());
    }
    Check(State.Counters.Bytes == Size);
    Check(State.Counters.Errors == Errors);
    Check(State.Counters.CodecWrites == CodecWrites);
    Check(State.Program.size() <= ProgramMemoryWords);
    for (const double Hz : {20.0, 1000.0, 20000.0})
        (void)CascadeMagnitudeDb(State.Bands, Hz);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::span<const std::uint8_t> Bytes(Data, Size);
    TBoard Whole;
    const std::vector<TBoardEvent> Events = Whole.Feed(Bytes);
    CheckState(Whole.State(), Events, Size);
    // A fresh board gets the same bytes in three pieces, and its events must match in content and
    // order.
    Check(FeedInPieces(Bytes) == Events);
    return 0;
}
