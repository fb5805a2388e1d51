// The board's decoder on every message kind, on waveforms, on garbage,
// truncation and resynchronisation: bytes in, event lines out.

#include "board/decoder/board.h"
#include "line_bytes.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tonvale::board {
namespace {

using namespace testing;
using Lines = std::vector<std::string>;

Lines Format(const std::vector<TBoardEvent>& Events) {
    Lines Out;
    for (const TBoardEvent& E : Events)
        Out.push_back(FormatEvent(E));
    return Out;
}

Lines Decode(const std::string& Line) {
    TBoard Board;
    return Format(Board.Feed(Line));
}

std::string FromHex(const std::string& Hex) {
    std::istringstream In(Hex);
    std::string Out;
    unsigned Byte = 0;
    while (In >> std::hex >> Byte)
        Out += static_cast<char>(Byte);
    return Out;
}

const std::string MuteOn = DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01}));
const std::string Identity = WriteMessage(0x2000, {0x01000000, 0, 0, 0, 0});
const std::string IdentityWrite = "write 0x2000 words 01000000 00000000 00000000 00000000 00000000";

struct TCase {
    const char* Name;
    std::string Line;
    Lines Expected;
};

void RunCases(const std::vector<TCase>& Cases) {
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Decode(Case.Line), Case.Expected);
    }
}

TEST(BoardDecoder, ProcessorMessages) {
    RunCases({
        {"mute on", MuteOn, {"mute on"}},
        {"mute off", DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x00})), {"mute off"}},
        {"program",
         DeviceFrame(WriteMessage(0x0000, {0x10000000, 0x10F00808, 0x10F01010, 0x10114000,
                                           0x10F14808, 0x10F15010, 0x01000000})),
         {"write 0x0000 words 10000000 10F00808 10F01010 10114000 10F14808 10F15010 01000000"}},
        {"empty block write", DeviceFrame(WriteMessage(0x0000, {})), {"write 0x0000 words"}},
        {"band committed by its load word",
         DeviceFrame(Identity) + DeviceFrame(LoadWord(8)),
         {IdentityWrite, "write 0x2020 words 00000508", "band 8 b0 16777216 b1 0 b2 0 a1 0 a2 0"}},
        {"escaped 1B bytes and a negative coefficient",
         DeviceFrame(WriteMessage(0x2000, {0x01000000, 0x1B, 0, 0xFF800000u, 0})) +
             DeviceFrame(LoadWord(0x1B)),
         {"write 0x2000 words 01000000 0000001B 00000000 FF800000 00000000",
          "write 0x2020 words 0000051B", "band 27 b0 16777216 b1 27 b2 0 a1 -8388608 a2 0"}},
        {"load word before any block",
         DeviceFrame(LoadWord(0)),
         {"write 0x2020 words 00000500", "error load word before any coefficient block"}},
        {"load word without the constant 5",
         DeviceFrame(Identity) + DeviceFrame(WriteMessage(0x2020, {0x0608})),
         {IdentityWrite, "write 0x2020 words 00000608",
          "error load word 00000608 is not a load command"}},
        {"load word with high bits set",
         DeviceFrame(Identity) + DeviceFrame(WriteMessage(0x2020, {0x10508})),
         {IdentityWrite, "write 0x2020 words 00010508",
          "error load word 00010508 is not a load command"}},
        {"load of two words",
         DeviceFrame(Identity) + DeviceFrame(WriteMessage(0x2020, {0x508, 0x508})),
         {IdentityWrite, "write 0x2020 words 00000508 00000508", "error load of 2 words, not 1"}},
        {"coefficient block of four words",
         DeviceFrame(WriteMessage(0x2000, {1, 2, 3, 4})),
         {"write 0x2000 words 00000001 00000002 00000003 00000004",
          "error coefficient block of 4 words, not 5"}},
        {"write to another address",
         DeviceFrame(WriteMessage(0x1234, {7})),
         {"write 0x1234 words 00000007", "error nothing to write at 0x1234"}},
        {"write of part of a word",
         DeviceFrame(Bytes({0xF1, 0x00, 0x20, 0x00, 0x01, 0x02})),
         {"error write message of 6 bytes is not whole words"}},
        {"message for another device",
         DeviceFrame(WriteMessage(0x2020, {0x508}, 0x22)),
         {"error message for device 0x22 ignored"}},
        {"unknown kind",
         DeviceFrame(Bytes({0xF1, 0x05, 0x00, 0x01})),
         {"error unknown message kind 0x05"}},
        {"mute with a bad value",
         DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x02})),
         {"error mute message with 0x00 0x02 not understood"}},
        {"mute too long",
         DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01, 0x00})),
         {"error mute message of 5 bytes, not 4"}},
        {"too short", DeviceFrame(Bytes({0xF1, 0x02})), {"error message of 2 bytes is too short"}},
        {"empty frame", DeviceFrame(""), {"error message of 0 bytes is too short"}},
    });
}

TEST(BoardDecoder, CodecWaveforms) {
    RunCases({
        // The two reference writes of the codec bus, byte for byte.
        {"codec 0 reg 0",
         CodecFrame(FromHex("08 08 08 08 09 08 08 09 08 08 09 08 08 09 08 08 09 08 08 09 08 08 09 "
                            "08 0A 0B 0A 08 09 08 08 09 08 08 09 08 0A 0B 0A 08 09 08 0A 0B 0A 0A "
                            "0B 0A 0A 0B 0B 0F 0F")),
         {"codec 0 reg 0 value 0x117"}},
        {"codec 1 reg 7",
         CodecFrame(FromHex("04 04 04 04 05 04 04 05 04 04 05 04 04 05 04 06 07 06 06 07 06 06 07 "
                            "06 04 05 04 04 05 04 04 05 04 04 05 04 04 05 04 04 05 04 06 07 06 06 "
                            "07 06 04 05 05 0D 0D")),
         {"codec 1 reg 7 value 0x006"}},
        {"two writes in one frame, highest register and value",
         CodecFrame(RegisterWrite(0, 15, 0) + RegisterWrite(1, 127, 0x1FF)),
         {"codec 0 reg 15 value 0x000", "codec 1 reg 127 value 0x1FF"}},
        {"a write held across two frames",
         CodecFrame(RegisterWrite(0, 9, 1).substr(0, 20)) +
             CodecFrame(RegisterWrite(0, 9, 1).substr(20)),
         {"codec 0 reg 9 value 0x001"}},
        {"15 bits",
         CodecFrame(RegisterWritePins(0, 0x1234, 15)),
         {"error codec 0 write of 15 bits"}},
        {"17 bits",
         CodecFrame(RegisterWritePins(1, 0x1234, 17)),
         {"error codec 1 write of 17 bits"}},
        {"select without a clock",
         CodecFrame(Bytes({0x08, 0x08, 0x0C})),
         {"error codec 0 write of 0 bits"}},
        {"clock edges while idle are no write", CodecFrame(Bytes({0x0C, 0x0D, 0x0C, 0x0F})), {}},
        {"both selected, reported once, then a clean write",
         CodecFrame(Bytes({0x08, 0x09, 0x00, 0x01, 0x00, 0x01, 0x08, 0x0C}) +
                    RegisterWrite(1, 4, 0x12)),
         {"error both codecs selected at once", "codec 1 reg 4 value 0x012"}},
    });
}

TEST(BoardDecoder, GarbageAndResynchronisation) {
    const std::string Codec = CodecFrame(RegisterWrite(0, 7, 0x46));
    const std::string CodecLine = "codec 0 reg 7 value 0x046";
    RunCases({
        {"stray bytes, one error per run",
         Bytes({0x55, 0x00, 0x01, 0xFF}) + MuteOn,
         {"error stray byte 0x55 outside a frame", "mute on"}},
        {"two runs, two errors",
         Bytes({0x42}) + MuteOn + Bytes({0x43, 0x44}) + Codec,
         {"error stray byte 0x42 outside a frame", "mute on",
          "error stray byte 0x43 outside a frame", CodecLine}},
        {"end marker outside a frame",
         Bytes({0x1B, 0x01}) + MuteOn,
         {"error end marker outside a frame", "mute on"}},
        {"a stray 1B before a start marker",
         Bytes({0x1B}) + MuteOn,
         {"error 1B 1B outside a frame", "mute on"}},
        {"1B opening nothing",
         Bytes({0x1B, 0x55}) + Codec,
         {"error 1B 0x55 opens no frame", CodecLine}},
        {"empty codec frame", Bytes({0x1B, 0x04}) + MuteOn, {"error empty codec frame", "mute on"}},
        {"start marker inside a device frame",
         Bytes({0x1B, 0x00, 0xF1, 0x02}) + MuteOn,
         {"error device frame cut short after 2 bytes by a start marker", "mute on"}},
        {"codec frame inside a device frame",
         Bytes({0x1B, 0x00, 0xF1}) + Codec,
         {"error device frame cut short after 1 bytes by a codec frame", CodecLine}},
        {"bad escape in a device frame: the rest of it is the same run",
         Bytes({0x1B, 0x00, 0xF1, 0x1B, 0x55, 0x02, 0x00, 0x01, 0x1B, 0x01}) + MuteOn,
         {"error 1B 0x55 inside a device frame", "mute on"}},
        {"codec frame cut short by a start marker",
         Bytes({0x1B, 0x88, 0x89}) + MuteOn,
         {"error codec frame cut short after 2 pin states by 1B", "mute on"}},
        {"codec frame cut short by a codec frame",
         Bytes({0x1B, 0x88}) + Codec,
         {"error codec frame cut short after 1 pin states by 1B", CodecLine}},
        {"byte out of range in a codec frame",
         Bytes({0x1B, 0x88, 0x33, 0x89, 0x04}) + MuteOn,
         {"error byte 0x33 inside a codec frame", "mute on"}},
        {"overlong device frame",
         DeviceFrame(std::string(1029, '\x00')) + MuteOn,
         {"error device frame longer than 1028 bytes", "mute on"}},
        {"overlong codec frame",
         CodecFrame(std::string(4097, '\x0C')) + MuteOn,
         {"error codec frame longer than 4096 pin states", "mute on"}},
        {"frame without its end yields nothing", Bytes({0x1B, 0x00, 0xF1, 0x02, 0x00, 0x01}), {}},
    });
}

TEST(BoardDecoder, LongestFramesAreAccepted) {
    TBoard Board;
    const std::vector<std::uint32_t> Program(256, 0x1B1B1B1B);
    const Lines Out = Format(
        Board.Feed(DeviceFrame(WriteMessage(0, Program)) + CodecFrame(std::string(4096, '\x0C'))));
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(Board.State().Program, Program);
    EXPECT_EQ(Board.State().Counters.CodecFrames, 1u);
    EXPECT_EQ(Board.State().Counters.Errors, 0u);
}

// Frames, and runs of garbage, may arrive in any pieces.
TEST(BoardDecoder, PiecesGiveTheSameEventsAsTheWhole) {
    const std::string Line = Bytes({0x55, 0x1B}) + MuteOn + CodecFrame(RegisterWrite(1, 3, 0x1F9)) +
                             DeviceFrame(WriteMessage(0x2000, {0x1B, 0x1B00, 2, 3, 4})) +
                             Bytes({0x1B, 0x00, 0xF1}) + DeviceFrame(LoadWord(16)) +
                             Bytes({0x1B, 0x88, 0x1B, 0x1B, 0x01});
    TBoard Whole;
    const Lines Expected = Format(Whole.Feed(Line));
    ASSERT_EQ(Expected.size(), 8u);
    TBoard ByteByByte;
    Lines Pieces;
    for (const char C : Line)
        for (std::string& L : Format(ByteByByte.Feed(std::string(1, C))))
            Pieces.push_back(std::move(L));
    EXPECT_EQ(Pieces, Expected);
}

TEST(BoardDecoder, StateFollowsWhatWasObeyed) {
    TBoard Board;
    const std::string Line =
        CodecFrame(RegisterWrite(0, 7, 0x46) + RegisterWrite(1, 7, 0x06)) +
        DeviceFrame(WriteMessage(0, {1, 2, 3, 4, 5, 6, 7})) +
        DeviceFrame(WriteMessage(0, {9, 8})) + // a shorter program overwrites the start only
        DeviceFrame(Identity) + DeviceFrame(LoadWord(0)) +
        DeviceFrame(WriteMessage(0x2000, {10, 11, 12, 13, 14})) + DeviceFrame(LoadWord(16)) +
        DeviceFrame(WriteMessage(0x2000, {20, 21, 22, 23})) + // not obeyed
        DeviceFrame(LoadWord(8)) + MuteOn + Bytes({0x77});
    Board.Feed(Line);
    const TBoardState& S = Board.State();

    EXPECT_EQ(S.Codecs[0][7], 0x46);
    EXPECT_EQ(S.Codecs[1][7], 0x06);
    EXPECT_FALSE(S.Codecs[0][6].has_value());
    EXPECT_EQ(S.Program, (std::vector<std::uint32_t>{9, 8, 3, 4, 5, 6, 7}));
    const TBandCoeffs Second{10, 11, 12, 13, 14};
    // The block stays at 0x2000 after its load, so a second load copies it again.
    EXPECT_EQ(S.Bands, (std::map<std::uint8_t, TBandCoeffs>{
                           {0, TBandCoeffs{0x01000000, 0, 0, 0, 0}}, {8, Second}, {16, Second}}));
    EXPECT_EQ(S.StagedBlock, Second);
    EXPECT_TRUE(S.Muted);
    EXPECT_EQ(S.Counters.Bytes, Line.size());
    EXPECT_EQ(S.Counters.CodecFrames, 1u);
    EXPECT_EQ(S.Counters.DeviceFrames, 9u);
    EXPECT_EQ(S.Counters.Frames(), 10u);
    EXPECT_EQ(S.Counters.CodecWrites, 2u);
    EXPECT_EQ(S.Counters.Errors, 2u); // the short block and the stray byte
}

} // namespace
} // namespace tonvale::board
