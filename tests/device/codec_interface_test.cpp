/*
 * Checks the pin-state streams that write codec registers, one byte for each state of four lines:
 * clock, data and two selects. Reference writes typed out by hand pin down both the production
 * encoder and a second encoder kept in the tests. That second encoder then serves as the oracle
 * for further words and for the two set-up sequences. The later tests cover how set-up writes
 * join, how the two codecs' streams differ, and how the builder underneath keeps or resets its
 * line levels between operations.
 */
#include "device/codec_interface.h"
#include "support/byte_text.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using testing::Hex;

// Normalises a grouped stream ("08 08, 08 08 09, ...") to Hex's form.
std::string Ungrouped(std::string Grouped) {
    // Only the commas go. The spaces stay, because Hex separates its bytes with them.
    std::erase(Grouped, ',');
    return Grouped;
}

// Uses a fresh interface for each call, so no result can depend on an earlier write.
ByteString RegisterWrite(std::uint8_t Codec, std::uint8_t Reg, std::uint16_t Value) {
    TCodecInterface Interface;
    ByteString Stream;
    Interface.BuildRegisterWrite(Codec, Reg, Value, Stream);
    return Stream;
}

// The 53 pin states of one write, straight from the position table: s is
// the select level of both lines, d(i) bit 15-i of the word, d(-1) = 0.
ByteString WriteFromPositionTable(std::uint8_t S, std::uint16_t Word) {
    auto D = [Word](int I) { return I < 0 ? 0 : (Word >> (15 - I)) & 1; };
    ByteString Stream;
    auto Put = [&Stream](int State) { Stream += static_cast<char>(State); };
    Put(S);
    Put(S);
    for (int I = 0; I < 16; ++I) {
        // The clock falls while the previous bit is still on the data line, then the data changes,
        // then the clock rises. Data therefore never moves together with a clock edge. Two leading
        // states, 16 triples and three closing states make 53.
        Put(S + 2 * D(I - 1));
        Put(S + 2 * D(I));
        Put(S + 2 * D(I) + 1);
    }
    Put(S + 2 * D(15) + 1);
    // 0x0C raises both selects while clock and data keep their levels, so a word ending in 1
    // closes with 0F 0F and one ending in 0 with 0D 0D.
    Put(0x0C + 2 * D(15) + 1);
    Put(0x0C + 2 * D(15) + 1);
    return Stream;
}

// Selects are active low: bit 2 belongs to codec 0 and bit 3 to codec 1. Selecting codec 0
// therefore leaves only bit 3 high, which gives 0x08. Bit 1 is data and bit 0 is clock.
constexpr std::uint8_t SelectsCodec0 = 0x08;
constexpr std::uint8_t SelectsCodec1 = 0x04;

struct ReferenceWrite {
    std::uint8_t Codec, Reg;
    std::uint16_t Value;
    const char* Grouped; // the pin states, grouped as on the bus
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. The unary plus prints the 8-bit fields as numbers instead of characters.
void PrintTo(const ReferenceWrite& W, std::ostream* Out) {
    *Out << "codec " << +W.Codec << ", register " << +W.Reg << ", value " << W.Value;
}

class CodecReferenceWrite : public ::testing::TestWithParam<ReferenceWrite> {};

TEST_P(CodecReferenceWrite, MatchesTheReferenceStateByState) {
    const ReferenceWrite& W = GetParam();
    EXPECT_EQ(Hex(RegisterWrite(W.Codec, W.Reg, W.Value)), Ungrouped(W.Grouped));
}

// Select and hold, the sixteen bit triples from bit 15 down, then hold,
// release and hold.
INSTANTIATE_TEST_SUITE_P(
    KnownWrites, CodecReferenceWrite,
    ::testing::Values(ReferenceWrite{0, 0, 0x117,
                                     "08 08, 08 08 09, 08 08 09, 08 08 09, 08 08 09, 08 08 09, "
                                     "08 08 09, 08 08 09, 08 0A 0B, 0A 08 09, 08 08 09, 08 08 09, "
                                     "08 0A 0B, 0A 08 09, 08 0A 0B, 0A 0A 0B, 0A 0A 0B, 0B 0F 0F"},
                      ReferenceWrite{
                          1, 7, 0x006,
                          "04 04, 04 04 05, 04 04 05, 04 04 05, 04 04 05, 04 06 07, "
                          "06 06 07, 06 06 07, 06 04 05, 04 04 05, 04 04 05, 04 04 05, "
                          "04 04 05, 04 04 05, 04 06 07, 06 06 07, 06 04 05, 05 0D 0D"}));

TEST(CodecRegisterWrite, PositionTableReproducesTheReferenceWrites) {
    // The word is the register shifted left by 9, or'ed with the value: register 7 with 0x006
    // gives 0x0E00 | 0x006 = 0x0E06.
    EXPECT_EQ(WriteFromPositionTable(SelectsCodec0, 0x0117), RegisterWrite(0, 0, 0x117));
    EXPECT_EQ(WriteFromPositionTable(SelectsCodec1, 0x0E06), RegisterWrite(1, 7, 0x006));
}

TEST(CodecRegisterWrite, EveryWordFollowsThePositionTable) {
    const std::vector<std::uint16_t> Words{0x0000, 0xFFFF, 0x8000, 0x0001, 0xAAAA, 0x5555};
    for (std::uint16_t Word : Words) {
        SCOPED_TRACE(::testing::Message() << "word " << Word);
        // Splits the word back into its fields: 0xAAAA gives register 0x55 and value 0x0AA.
        const std::uint8_t Reg = Word >> 9;
        const std::uint16_t Value = Word & 0x1FF;
        EXPECT_EQ(Hex(RegisterWrite(0, Reg, Value)),
                  Hex(WriteFromPositionTable(SelectsCodec0, Word)));
        EXPECT_EQ(Hex(RegisterWrite(1, Reg, Value)),
                  Hex(WriteFromPositionTable(SelectsCodec1, Word)));
    }
}

TEST(CodecRegisterWrite, CodecsAboveOneSelectCodec1) {
    const ByteString Codec1 = RegisterWrite(1, 5, 0x0A5);
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int Codec = 2; Codec <= 255; ++Codec) {
        SCOPED_TRACE(::testing::Message() << "codec " << Codec);
        EXPECT_EQ(RegisterWrite(static_cast<std::uint8_t>(Codec), 5, 0x0A5), Codec1);
    }
}

// Input fields beside the fields expected on the line. Register 0x8F loses bit 7 and becomes 15;
// value 0xFE46 keeps its low nine bits, 0x046. Unmasked value bits would spill into the register
// field.
struct Truncation {
    std::uint8_t Reg;
    std::uint16_t Value;
    std::uint8_t WrittenReg;
    std::uint16_t WrittenValue;
};

void PrintTo(const Truncation& T, std::ostream* Out) {
    *Out << "register " << +T.Reg << ", value " << T.Value;
}

class CodecTruncation : public ::testing::TestWithParam<Truncation> {};

TEST_P(CodecTruncation, KeepsSevenRegisterBitsAndNineValueBits) {
    const Truncation& T = GetParam();
    for (std::uint8_t Codec : {0, 1})
        EXPECT_EQ(Hex(RegisterWrite(Codec, T.Reg, T.Value)),
                  Hex(RegisterWrite(Codec, T.WrittenReg, T.WrittenValue)));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CodecTruncation,
    ::testing::Values(Truncation{0x8F, 0x000, 15, 0x000}, Truncation{0xFF, 0x001, 0x7F, 0x001},
                      Truncation{0x80, 0x117, 0, 0x117}, Truncation{7, 0xFFFF, 7, 0x1FF},
                      Truncation{7, 0x0200, 7, 0x000}, Truncation{0x8F, 0xFE46, 15, 0x046}));

TEST(CodecRegisterWrite, AlwaysFiftyThreeStatesOfFourLines) {
    TCodecInterface Interface;
    for (std::uint8_t Codec : {0, 1, 200})
        for (std::uint8_t Reg : {0, 15, 0x7F, 0xFF})
            for (std::uint16_t Value : {0x000, 0x155, 0x1FF, 0xFFFF}) {
                SCOPED_TRACE(::testing::Message() << +Codec << "/" << +Reg << "/" << Value);
                // Reusing one interface: every write starts again from idle.
                ByteString Stream = "left over";
                Interface.BuildRegisterWrite(Codec, Reg, Value, Stream);
                ASSERT_EQ(Stream.size(), 53u);
                // Read as unsigned char, since a state with bit 7 set could be negative as a plain
                // char and pass the upper limit.
                for (unsigned char State : Stream)
                    EXPECT_LE(State, 0x0F);
                EXPECT_EQ(Stream, RegisterWrite(Codec, Reg, Value));
            }
}

// The control-word column of the set-up table, codec 0 and codec 1.
constexpr std::uint16_t SetupWords0[] = {0x1E00, 0x0117, 0x0317, 0x05F9, 0x07F9, 0x0812,
                                         0x0A01, 0x0C00, 0x0E46, 0x1000, 0x1201};
// Differs from codec 0's table only in the ninth word, 0x0E06 instead of 0x0E46.
constexpr std::uint16_t SetupWords1[] = {0x1E00, 0x0117, 0x0317, 0x05F9, 0x07F9, 0x0812,
                                         0x0A01, 0x0C00, 0x0E06, 0x1000, 0x1201};
constexpr std::size_t WriteLength = 53;
constexpr std::size_t SetupLength = 11 * WriteLength;

ByteString Setup0() {
    ByteString Stream;
    BuildCodecInit0(Stream);
    return Stream;
}

ByteString Setup1() {
    ByteString Stream;
    BuildCodecInit1(Stream);
    return Stream;
}

TEST(CodecSetup, StreamsAreTheElevenWritesOfTheTable) {
    ByteString Expected0, Expected1;
    for (std::uint16_t Word : SetupWords0)
        Expected0 += WriteFromPositionTable(SelectsCodec0, Word);
    for (std::uint16_t Word : SetupWords1)
        Expected1 += WriteFromPositionTable(SelectsCodec1, Word);
    EXPECT_EQ(Hex(Setup0()), Hex(Expected0));
    EXPECT_EQ(Hex(Setup1()), Hex(Expected1));
}

struct SetupEnds {
    const char* Name;
    // A function pointer, so the stream is built while the test runs and not when its parameters
    // are registered.
    ByteString (*Build)();
    const char* First;
    const char* Last;
};

void PrintTo(const SetupEnds& E, std::ostream* Out) {
    *Out << E.Name;
}

class CodecSetupEnds : public ::testing::TestWithParam<SetupEnds> {};

TEST_P(CodecSetupEnds, HasFiveHundredEightyThreeStatesAndItsEnds) {
    const SetupEnds& E = GetParam();
    const ByteString Stream = E.Build();
    // Must stop the test on failure: substr throws when its start lies beyond the end of a short
    // stream.
    ASSERT_EQ(Stream.size(), SetupLength);
    EXPECT_EQ(Hex(Stream.substr(0, 5)), E.First);
    EXPECT_EQ(Hex(Stream.substr(SetupLength - 3)), E.Last);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, CodecSetupEnds,
    ::testing::Values(SetupEnds{"Codec0", Setup0, "08 08 08 08 09", "0B 0F 0F"},
                      SetupEnds{"Codec1", Setup1, "04 04 04 04 05", "07 0F 0F"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CodecSetup, WritesFollowEachOtherWithNoGap) {
    const ByteString Stream = Setup0();
    for (std::size_t Next = WriteLength; Next < SetupLength; Next += WriteLength) {
        SCOPED_TRACE(::testing::Message() << "write starting at " << Next);
        // The mask leaves out the data line, which still holds the last bit of the write before:
        // 0x1E00 ends in 0D, 0x0117 in 0F.
        EXPECT_EQ(Stream[Next - 1] & 0x0D, 0x0D); // both selects high, clock high
        EXPECT_EQ(Stream[Next], SelectsCodec0);   // select low, clock and data low
    }
}

// Codec 1's select line in the place of codec 0's.
char SwapSelectLines(char State) {
    // Clock and data stay put while bits 2 and 3 trade places: 0x0B becomes 0x07, and 0x0F stays
    // as it is.
    return static_cast<char>((State & 0x03) | ((State & 0x04) << 1) | ((State & 0x08) >> 1));
}

TEST(CodecSetup, StreamsDifferOnlyInSelectLineAndRegister7) {
    const ByteString Stream0 = Setup0();
    const ByteString Stream1 = Setup1();
    // The loop below indexes both streams by the length of the first, so unequal lengths must end
    // the test here.
    ASSERT_EQ(Stream0.size(), Stream1.size());
    // Register 7 is the ninth write; its values 0x046 and 0x006 differ in bit 6
    // of the word, which SDIN carries at positions 31 to 33 of that write.
    const std::size_t Register7 = 8 * WriteLength;
    // Bit 6 is I = 9 in the position table, whose triple starts at offset 2 + 3 * 9 = 29. That
    // first state still carries the previous bit, so the difference shows at 30 and 31, and at 32,
    // where the next triple holds the old bit. In the stream these are 454 to 456.
    const std::vector<std::size_t> ExpectedDifferences{Register7 + 30, Register7 + 31,
                                                       Register7 + 32};
    std::vector<std::size_t> Differences;
    for (std::size_t I = 0; I < Stream0.size(); ++I) {
        const char Difference = static_cast<char>(SwapSelectLines(Stream0[I]) ^ Stream1[I]);
        if (Difference != 0) {
            Differences.push_back(I);
            EXPECT_EQ(Difference, 0x02) << "at " << I; // SDIN only
        }
    }
    EXPECT_EQ(Differences, ExpectedDifferences);
}

TEST(CodecSetup, ReplacesWhatTheOutputHeld) {
    // One old content is longer than the 583 states and the other shorter, so both a leftover tail
    // and an append would show.
    ByteString Stream0(1000, '\x55');
    ByteString Stream1 = "previous";
    BuildCodecInit0(Stream0);
    BuildCodecInit1(Stream1);
    EXPECT_EQ(Stream0, Setup0());
    EXPECT_EQ(Stream1, Setup1());
}

class CodecBuilder : public ::testing::Test {
protected:
    // Empties the builder as it reads, so a second call shows only the states emitted since the
    // first.
    std::string Take() {
        ByteString Stream;
        Builder.TakeStream(Stream);
        return Hex(Stream);
    }
    TCodecInterfaceBuilder Builder;
};

TEST_F(CodecBuilder, EachLineOperationChangesOneLevelThenEmits) {
    // The first state, 0C, shows the idle levels: both selects high, clock and data low. The
    // selects move independently, hence 00 while both codecs are selected, and Hold repeats 07
    // without changing a line.
    Builder.Emit();
    Builder.SelectCodec0();
    Builder.SelectCodec1();
    Builder.ReleaseCodec0();
    Builder.DataHigh();
    Builder.ClockHigh();
    Builder.Hold();
    Builder.ClockLow();
    Builder.DataLow();
    Builder.ReleaseCodec1();
    EXPECT_EQ(Take(), "0C 08 00 04 06 07 07 06 04 0C");
}

// Taking the stream also puts the levels back to idle, unlike Clear in the next test.
TEST_F(CodecBuilder, EmitAfterTakeStreamGivesIdle) {
    Builder.SelectCodec1();
    Builder.DataHigh();
    Builder.ClockHigh();
    EXPECT_EQ(Take(), "04 06 07");
    Builder.Emit();
    EXPECT_EQ(Take(), "0C");
}

TEST_F(CodecBuilder, ClearEmptiesTheStreamButKeepsTheLevels) {
    Builder.SelectCodec0();
    Builder.DataHigh();
    Builder.Clear();
    Builder.Emit();
    // 0x08 for codec 0 selected plus 0x02 for data high: the levels set before Clear are still
    // there.
    EXPECT_EQ(Take(), "0A");
}

TEST_F(CodecBuilder, TakeStreamReplacesTheOutput) {
    Builder.Hold();
    ByteString Stream = "previous";
    Builder.TakeStream(Stream);
    EXPECT_EQ(Hex(Stream), "0C");
    // The builder has nothing left to give, yet the output must still lose the 0C from the first
    // take.
    Builder.TakeStream(Stream);
    EXPECT_TRUE(Stream.empty());
}

} // namespace
} // namespace tonvale
