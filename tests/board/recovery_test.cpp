// A write that the line drops or cuts short, anywhere in what the program
// sends: the board must never obey a message that lost a piece, and once the
// line takes data again it must hold what the window shows.

#include "board/decoder/board.h"
#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/coeffs.h"
#include "program_setup.h"
#include "support/recording_backend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <variant>
#include <vector>

namespace tonvale {
namespace {

using testing::CodecSetup;
using testing::DspProgram;
using testing::TSetupRow;

// A driver that takes Cut.Bytes of write number Cut.Write and fails it. With
// StallAfterCut it then takes nothing until the test lets the line move
// again; without, the failure was a passing one (an I/O error) and the next
// write would go through. Only accepted bytes reach Line.
class CuttingBackend : public testing::RecordingBackend {
public:
    struct TCut {
        std::size_t Write = 0;
        std::size_t Bytes = 0;
    };

    bool WritePort(platform::PortHandle, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        const std::size_t Index = FCount++;
        Written = Stalled ? 0 : Index == Cut.Write ? std::min(Cut.Bytes, Count) : Count;
        Line.append(Data, Written);
        if (Written == Count)
            return true;
        Stalled = StallAfterCut;
        return Fail(StallAfterCut ? platform::PortFault::Stalled : platform::PortFault::Failed,
                    "cut");
    }

    TCut Cut{static_cast<std::size_t>(-1), 0};
    bool StallAfterCut = true;
    bool Stalled = false;
    ByteString Line;
    std::size_t Count() const { return FCount; }

private:
    std::size_t FCount = 0;
};

// The two codecs' set-up streams, one write each, are the first writes.
constexpr std::size_t CodecStreams = 2;

// What the window does, one user action after the other.
const TBandGains Start{0, 0, 0};
const TBandGains Boost{6.0f, -6.0f, 12.0f};
const TBandGains Final{-3.0f, 1.5f, 9.0f};

// The program's device objects on the one port of the process, COM1 open.
struct TProgram {
    TProgram() {
        Link.Open(1);
        Dap.SetAddress(DapAddress);
    }
    TFPGACOMBase Link;
    TFPGADAP Dap{Link};
    TEqualizerSession Session{Link, Dap};
};

void RunActions(TEqualizerSession& Session) {
    Session.InitCodecs();
    Session.LoadProgram();
    Session.UpdateFilters(Start);
    Session.UpdateFilters(Boost);
    Session.SetMute(true);
    Session.LoadProgram();
    Session.UpdateFilters(Final);
}

TBiquadCoeffs Record(std::size_t Band, float Gain) {
    TBiquadCoeffs C;
    CalcPeakingFilter(C, EqualizerBands[Band].Freq, EqualizerQ, Gain);
    return C;
}

board::TBandCoeffs AsBoard(const TBiquadCoeffs& C) {
    return {C.B0, C.B1, C.B2, C.A1, C.A2};
}

// The records a band may hold at any moment: its own, at a gain the window
// had.
std::set<std::tuple<int, int, int, int, int>> RecordsOf(std::size_t Band) {
    std::set<std::tuple<int, int, int, int, int>> Records;
    for (const TBandGains& G : {Start, Boost, Final}) {
        const TBiquadCoeffs C = Record(Band, G[Band]);
        Records.insert({C.B0, C.B1, C.B2, C.A1, C.A2});
    }
    return Records;
}

class LineCut : public ::testing::Test {};

// Every message the board obeyed must be one the program sent whole.
void ExpectOnlyWholeMessages(const std::vector<board::TBoardEvent>& Events) {
    for (const board::TBoardEvent& Event : Events) {
        if (const auto* Write = std::get_if<board::TWriteEvent>(&Event)) {
            if (Write->Address == board::ProgramAddress) {
                EXPECT_EQ(Write->Words.size(), DspProgram.size()) << "a cut program was obeyed";
            }
            if (Write->Address == board::CoeffBlockAddress) {
                EXPECT_EQ(Write->Words.size(), 5u) << "a cut block was obeyed";
            }
        }
        if (const auto* Band = std::get_if<board::TBandEvent>(&Event)) {
            const auto Index =
                std::find_if(EqualizerBands.begin(), EqualizerBands.end(),
                             [&](const TEqualizerBand& B) { return B.Offset == Band->Offset; }) -
                EqualizerBands.begin();
            ASSERT_LT(std::size_t(Index), EqualizerBands.size());
            const board::TBandCoeffs& C = Band->Coeffs;
            EXPECT_TRUE(RecordsOf(std::size_t(Index)).count({C.B0, C.B1, C.B2, C.A1, C.A2}))
                << "band " << int(Band->Offset) << " committed from another band's block";
        }
    }
}

void ExpectBoardHoldsTheWindow(const board::TBoardState& S) {
    for (const TSetupRow& Row : CodecSetup) {
        EXPECT_EQ(S.Codecs[0][std::size_t(Row.Reg)], Row.Value0) << "codec 0 reg " << Row.Reg;
        EXPECT_EQ(S.Codecs[1][std::size_t(Row.Reg)], Row.Value1) << "codec 1 reg " << Row.Reg;
    }
    EXPECT_EQ(S.Program, std::vector<std::uint32_t>(DspProgram.begin(), DspProgram.end()));
    for (std::size_t Band = 0; Band < EqualizerBands.size(); ++Band)
        EXPECT_EQ(S.Bands.at(EqualizerBands[Band].Offset), AsBoard(Record(Band, Final[Band])));
    EXPECT_TRUE(S.Muted);
}

// No error once the first recovered message has been obeyed.
void ExpectCleanAfterResync(const std::vector<board::TBoardEvent>& Events) {
    const auto FirstObeyed = std::find_if(Events.begin(), Events.end(), [](const auto& E) {
        return !std::holds_alternative<board::TErrorEvent>(E);
    });
    for (auto It = FirstObeyed; It != Events.end(); ++It)
        EXPECT_FALSE(std::holds_alternative<board::TErrorEvent>(*It)) << board::FormatEvent(*It);
}

// Every write of the whole sequence, cut after every possible number of its
// bytes (a lone 1B, a cut codec frame, a block without its end marker, a
// frame start without its payload), on a line that then stalls and on one
// that would carry on at once.
class AnyCut : public LineCut, public ::testing::WithParamInterface<bool> {};

TEST_P(AnyCut, IsDiscardedAndTheRecoveryLeavesTheBoardAsTheWindowShowsIt) {
    std::vector<std::size_t> WriteSizes;
    {
        testing::RecordingBackend Probe;
        TProgram Program;
        RunActions(Program.Session);
        for (const ByteString& W : Probe.Writes)
            WriteSizes.push_back(W.size());
    }
    for (std::size_t Write = 0; Write < WriteSizes.size(); ++Write) {
        for (std::size_t Bytes = 0; Bytes < WriteSizes[Write]; ++Bytes) {
            SCOPED_TRACE("write " + std::to_string(Write) + " cut after " + std::to_string(Bytes) +
                         " bytes");
            CuttingBackend Backend;
            Backend.Cut = {Write, Bytes};
            Backend.StallAfterCut = GetParam();
            TProgram Program;
            TFPGACOMBase& Link = Program.Link;
            RunActions(Program.Session);
            ASSERT_FALSE(Link.InStep());
            ASSERT_EQ(Link.Status().State, ELineState::Stalled);

            board::TBoard Board;
            const auto BeforeRecovery = Board.Feed(Backend.Line);
            const std::size_t Sent = Backend.Line.size();
            if (Backend.Stalled) {
                Link.Service(); // still stalled: nothing changes
                EXPECT_EQ(Backend.Line.size(), Sent);
                Backend.Stalled = false;
            }
            Link.Service();
            EXPECT_TRUE(Link.InStep());
            EXPECT_EQ(Link.Status().State, ELineState::Ready);
            const auto Recovery = Board.Feed(std::string_view(Backend.Line).substr(Sent));

            // The codecs keep their set-up through a stall: once both streams
            // went whole, the recovery does not send them again; a cut one
            // is sent again.
            const auto CodecWrites =
                std::count_if(Recovery.begin(), Recovery.end(), [](const auto& E) {
                    return std::holds_alternative<board::TCodecWriteEvent>(E);
                });
            EXPECT_EQ(CodecWrites > 0, Write < CodecStreams);
            ExpectOnlyWholeMessages(BeforeRecovery);
            ExpectOnlyWholeMessages(Recovery);
            ExpectCleanAfterResync(Recovery);
            ExpectBoardHoldsTheWindow(Board.State());
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Line, AnyCut, ::testing::Values(true, false), [](const auto& Info) {
    return Info.param ? "ThenStalled" : "ThenMovingAgain";
});

// A dropped write stops its operation: nothing of it, nor of what follows,
// is tried on a line that is out of step, so the window never waits on it.
TEST_F(LineCut, NothingIsTriedWhileTheLineIsOutOfStep) {
    CuttingBackend Backend;
    Backend.Cut = {3, 0}; // the program's first word
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    TFPGADAP Dap(Link);
    TEqualizerSession Session(Link, Dap);
    Session.LoadProgram();
    Session.UpdateFilters(Boost);
    Session.SetMute(true);
    EXPECT_EQ(Backend.Count(), 4u);
    Link.Service();
    Link.Service();
    EXPECT_EQ(Backend.Count(), 6u) << "one try per tick while stalled";
}

} // namespace
} // namespace tonvale
