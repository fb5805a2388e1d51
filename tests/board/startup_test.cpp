// The program's own bytes, as its device and filter modules send them at
// start-up and afterwards, read back by the board.

#include "board/decoder/board.h"
#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "program_setup.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using testing::CodecSetup;
using testing::DspProgram;
using testing::TSetupRow;

using Lines = std::vector<std::string>;

// The load offset of each band, in the order the session sends them; the expected lines follow
// this order.
constexpr std::uint8_t BandOffsets[] = {0, 8, 16};

Lines Format(const std::vector<board::TBoardEvent>& Events) {
    Lines Out;
    for (const board::TBoardEvent& E : Events)
        Out.push_back(board::FormatEvent(E));
    return Out;
}

// Lists every row for codec 0 before any for codec 1. Both codecs share the register numbers, and
// only the value column differs.
Lines CodecSetupLines() {
    Lines Out;
    for (int Codec = 0; Codec < 2; ++Codec)
        for (const TSetupRow& Row : CodecSetup) {
            char Line[40];
            std::snprintf(Line, sizeof Line, "codec %d reg %d value 0x%03X", Codec, Row.Reg,
                          Codec == 0 ? Row.Value0 : Row.Value1);
            Out.push_back(Line);
        }
    return Out;
}

// Three lines a band: the five coefficient words, the load word, then the band the board decodes
// once both have arrived.
Lines FlatBandLines() {
    Lines Out;
    for (const std::uint8_t Offset : BandOffsets) {
        // 0x01000000 is 16777216, or 2^24, which stands for 1.0. With the other four at zero the
        // filter passes its input unchanged.
        Out.push_back("write 0x2000 words 01000000 00000000 00000000 00000000 00000000");
        char Load[64];
        // The offset fills the low byte of the load word: 16 gives 00000510. The cast to unsigned
        // matches what %X expects.
        std::snprintf(Load, sizeof Load, "write 0x2020 words 000005%02X", unsigned{Offset});
        Out.push_back(Load);
        Out.push_back("band " + std::to_string(Offset) + " b0 16777216 b1 0 b2 0 a1 0 a2 0");
    }
    return Out;
}

// The program's session on the recording backend: every write it makes is
// one piece of what reaches the board.
class BoardOnProgramBytes : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and the test body is then skipped.
        ASSERT_TRUE(Link.Open(1));
        Dap.SetAddress(DapAddress);
    }

    // The start-up sequence of the main window.
    void StartUp() {
        Session.InitCodecs();
        Session.LoadProgram();
        SendBands(0.0f, 0.0f, 0.0f);
    }

    void SendBands(float Gain1, float Gain2, float Gain3) {
        Session.UpdateFilters({Gain1, Gain2, Gain3});
    }

    // Feeds the board write by write, as the line delivers at its slowest.
    Lines FeedWrites() {
        Lines Out;
        for (const ByteString& W : Backend.Writes)
            for (std::string& L : Format(Board.Feed(W)))
                Out.push_back(std::move(L));
        Backend.Writes.clear();
        return Out;
    }

    testing::ComEnvironment Ports;
    testing::RecordingBackend Backend;
    // Dap and Session are built from Link, so it has to be declared before them; members are
    // destroyed in reverse order.
    TFPGACOMBase Link;
    TFPGADAP Dap{Link};
    TEqualizerSession Session{Link, Dap};
    board::TBoard Board;
};

TEST_F(BoardOnProgramBytes, StartUpIsDecodedWithoutAnError) {
    StartUp();
    // Taken before FeedWrites, which empties the recorded writes.
    const ByteString All = Backend.AllBytes();
    Lines Expected = CodecSetupLines();
    Expected.push_back(
        "write 0x0000 words 10000000 10F00808 10F01010 10114000 10F14808 10F15010 01000000");
    for (std::string& L : FlatBandLines())
        Expected.push_back(std::move(L));

    EXPECT_EQ(FeedWrites(), Expected);
    // A fresh board gets the same bytes in one piece: the decoded lines must not depend on how the
    // stream is cut.
    board::TBoard AtOnce;
    EXPECT_EQ(Format(AtOnce.Feed(All)), Expected);

    const board::TBoardState& S = Board.State();
    for (const TSetupRow& Row : CodecSetup) {
        SCOPED_TRACE(Row.Reg);
        EXPECT_EQ(S.Codecs[0][std::size_t(Row.Reg)], Row.Value0);
        EXPECT_EQ(S.Codecs[1][std::size_t(Row.Reg)], Row.Value1);
    }
    EXPECT_EQ(S.Program, std::vector<std::uint32_t>(std::begin(DspProgram), std::end(DspProgram)));
    const board::TBandCoeffs Flat{0x01000000, 0, 0, 0, 0};
    EXPECT_EQ(S.Bands,
              (std::map<std::uint8_t, board::TBandCoeffs>{{0, Flat}, {8, Flat}, {16, Flat}}));
    EXPECT_FALSE(S.Muted);
    EXPECT_EQ(S.Counters.Bytes, All.size());
    EXPECT_EQ(S.Counters.CodecFrames, 2u);
    // One frame for the program and two for each of the three bands: 1 + 3 * 2 = 7.
    EXPECT_EQ(S.Counters.DeviceFrames, 7u);
    EXPECT_EQ(S.Counters.CodecWrites, 22u);
    EXPECT_EQ(S.Counters.Errors, 0u);
}

// Gains away from 0 dB and both mute messages, after the start-up.
TEST_F(BoardOnProgramBytes, BandsAndMuteAfterStartUp) {
    StartUp();
    // Drops the start-up lines, so that the indices below count from the first new band.
    FeedWrites();
    SendBands(6.0f, -6.0f, 12.0f);
    Session.SetMute(true);
    Session.SetMute(false);
    const Lines Out = FeedWrites();
    // Three lines for each of three bands, plus two for mute, make 11. The decoded band is the
    // last of its three, hence indices 2, 5 and 8.
    ASSERT_EQ(Out.size(), 11u);
    EXPECT_EQ(Out[2], "band 0 b0 17006490 b1 -33068192 b2 16087216 a1 33068192 a2 -16316489");
    EXPECT_EQ(Out[5], "band 8 b0 16069688 b1 -30454793 b2 14647898 a1 30454793 a2 -13940370");
    EXPECT_EQ(Out[8], "band 16 b0 22753317 b1 -27296082 b2 6791749 a1 27296082 a2 -12767851");
    EXPECT_EQ(Out[9], "mute on");
    EXPECT_EQ(Out[10], "mute off");
    // The counters run on from the start-up, so this covers both phases.
    EXPECT_EQ(Board.State().Counters.Errors, 0u);
}

} // namespace
} // namespace tonvale
