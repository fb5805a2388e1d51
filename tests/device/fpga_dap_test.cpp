/*
 * Drives TFPGADAP over a link whose backend records every port write, and compares the exact bytes
 * and the split into writes with literal hex. The fixtures build on one another: a closed link,
 * the same link open, then a device object with its address set. Most commands are rows of one
 * parameterised table. Separate tests cover a longer block write, the codec set-up streams,
 * messages sent before any address is set, and a port that was never opened.
 */
#include "device/codec_interface.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "support/byte_text.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using testing::Hex;
using testing::HexWrites;

const std::string TwelveZeros = "00 00 00 00 00 00 00 00 00 00 00 00";
// 0x01000000 goes out low byte first, as 00 00 00 01, which is how the first coefficient appears
// in the expected payloads.
constexpr TBiquadCoeffs Identity{0x01000000, 0, 0, 0, 0};

// A link on the recording backend, so every write that reaches the port is
// one entry of Backend.Writes.
class DapLink : public ::testing::Test {
protected:
    // One string per write, so a comparison also fails when the right bytes are split into writes
    // differently.
    std::vector<std::string> Writes() const { return HexWrites(Backend.Writes); }

    // Members are built in this order and destroyed in reverse, so the environment and the backend
    // exist before Link and outlive it.
    testing::ComEnvironment Ports; // every COMn names no device
    testing::RecordingBackend Backend;
    TFPGACOMBase Link;
};

// The same link with its port open.
class DapCommands : public DapLink {
protected:
    void SetUp() override {
        ASSERT_TRUE(Link.Open(1));
        // Drops anything recorded while opening, so that index 0 is the first write of the command
        // under test.
        Backend.Writes.clear();
    }
};

class DapAddressed : public DapCommands {
protected:
    void SetUp() override {
        DapCommands::SetUp();
        Dap.SetAddress(DapAddress);
    }
    // Link belongs to a base class, so it is built before Dap takes it and destroyed after Dap.
    TFPGADAP Dap{Link};
};

struct CommandCase {
    // Also becomes the test's name suffix, so it must be unique in the table and made of
    // characters GoogleTest accepts.
    const char* Name;
    std::function<void(TFPGADAP&)> Run;
    std::vector<std::string> Writes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const CommandCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class DapKnownCommand : public DapAddressed, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DapKnownCommand, MakesExactlyTheseWrites) {
    GetParam().Run(Dap);
    EXPECT_EQ(Writes(), GetParam().Writes);
}

// Changes one field of a copy, chosen by member pointer, so a case differs from Identity in that
// coefficient alone.
TBiquadCoeffs IdentityWith(std::int32_t TBiquadCoeffs::*Field, std::int32_t Value) {
    TBiquadCoeffs Coeffs = Identity;
    Coeffs.*Field = Value;
    return Coeffs;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DapKnownCommand,
    ::testing::Values(
        CommandCase{"WriteBandIdentity",
                    [](TFPGADAP& D) { D.WriteBand(8, Identity); },
                    {"1B 00", "F1 00 20 00 00 00 00 01 00 00 00 00 " + TwelveZeros, "1B 01",
                     "1B 00", "F1 00 20 20 08 05 00 00", "1B 01"}},
        CommandCase{
            "MuteOn", [](TFPGADAP& D) { D.SetMute(true); }, {"1B 00", "F1 02 00 01", "1B 01"}},
        CommandCase{
            "MuteOff", [](TFPGADAP& D) { D.SetMute(false); }, {"1B 00", "F1 02 00 00", "1B 01"}},
        CommandCase{"BlockWriteOneWord",
                    [](TFPGADAP& D) {
                        D.BeginBlockWrite(0x0000);
                        D.WriteBlockWord(0x10F00808);
                        D.EndBlockWrite();
                    },
                    {"1B 00", "F1 00 00 00", "08 08 F0 10", "1B 01"}},
        CommandCase{"BlockWriteNoWords",
                    [](TFPGADAP& D) {
                        // With no words between them, the start and end markers still go out
                        // around the address, giving three writes.
                        D.BeginBlockWrite(0x0000);
                        D.EndBlockWrite();
                    },
                    {"1B 00", "F1 00 00 00", "1B 01"}},
        CommandCase{"BlockWriteEscapedAddress",
                    [](TFPGADAP& D) {
                        // The address travels high byte first and the word low byte first: 0x1B00
                        // gives 1B 00, and 0x001B1B00 gives 00 1B 1B 00. Each 1B in them is then
                        // doubled, while the 1B of the markers stays single.
                        D.BeginBlockWrite(0x1B00);
                        D.WriteBlockWord(0x001B1B00);
                        D.EndBlockWrite();
                    },
                    {"1B 00", "F1 00 1B 1B 00", "00 1B 1B 1B 1B 00", "1B 01"}},
        CommandCase{"CoefficientWithByte1BIsEscaped",
                    [](TFPGADAP& D) { D.WriteBand(8, IdentityWith(&TBiquadCoeffs::B1, 0x1B)); },
                    {"1B 00", "F1 00 20 00 00 00 00 01 1B 1B 00 00 00 " + TwelveZeros, "1B 01",
                     "1B 00", "F1 00 20 20 08 05 00 00", "1B 01"}},
        CommandCase{"NegativeCoefficientAsTwosComplement",
                    [](TFPGADAP& D) { D.WriteBand(0, IdentityWith(&TBiquadCoeffs::A1, -8388608)); },
                    {"1B 00",
                     "F1 00 20 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 80 FF 00 00 00 00",
                     "1B 01", "1B 00", "F1 00 20 20 00 05 00 00", "1B 01"}},
        CommandCase{"FieldsInRecordOrder",
                    [](TFPGADAP& D) {
                        // Every byte is different, so a swapped field or byte order shows up. The
                        // last value exceeds the int32 maximum, and braces reject a narrowing
                        // constant, hence the cast.
                        D.WriteBand(16, {0x04030201, 0x14131211, 0x24232221, 0x34333231,
                                         static_cast<std::int32_t>(0xC4C3C2C1)});
                    },
                    {"1B 00",
                     "F1 00 20 00 01 02 03 04 11 12 13 14 21 22 23 24 31 32 33 34 C1 C2 C3 C4",
                     "1B 01", "1B 00", "F1 00 20 20 10 05 00 00", "1B 01"}},
        CommandCase{"BandOffset1BIsEscaped",
                    [](TFPGADAP& D) { D.WriteBand(0x1B, Identity); },
                    {"1B 00", "F1 00 20 00 00 00 00 01 00 00 00 00 " + TwelveZeros, "1B 01",
                     "1B 00", "F1 00 20 20 1B 1B 05 00 00", "1B 01"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DapAddressed, ProgramLoadOfSevenWordsIsTenWritesOf36Bytes) {
    Dap.BeginBlockWrite(0x0000);
    // Multiplying by 0x01010101 repeats the number in all four bytes, and none reaches 1B, so no
    // escape alters the count: 2 + 4 + 7 × 4 + 2 = 36 bytes. Start marker, address, seven words
    // and end marker make ten writes, with word 7 at index 8.
    for (std::uint32_t Word = 1; Word <= 7; ++Word)
        Dap.WriteBlockWord(Word * 0x01010101u);
    Dap.EndBlockWrite();
    ASSERT_EQ(Backend.Writes.size(), 10u);
    EXPECT_EQ(Backend.AllBytes().size(), 36u);
    EXPECT_EQ(Hex(Backend.Writes[1]), "F1 00 00 00");
    EXPECT_EQ(Hex(Backend.Writes[8]), "07 07 07 07");
}

TEST_F(DapAddressed, InitCodecsSendsBothSetupStreamsAsCodecFrames) {
    ByteString Setup0, Setup1;
    BuildCodecInit0(Setup0);
    BuildCodecInit1(Setup1);
    // Rebuilds the expected frame: a 1B lead-in, one byte of 0x80 plus the state for each entry,
    // and a closing 04. A state of 08 becomes 88.
    auto CodecFrame = [](const ByteString& Stream) {
        ByteString Frame = "\x1B";
        for (char State : Stream)
            Frame += static_cast<char>(0x80 + State);
        return Frame + '\x04';
    };

    Dap.InitCodecs();
    ASSERT_EQ(Backend.Writes.size(), 2u);
    // 583 states plus the lead-in and the closing byte. These literal sizes and leading bytes do
    // not come from the builders called above, so a change in the builders' output shows here even
    // if both sides of the full comparison follow it.
    EXPECT_EQ(Backend.Writes[0].size(), 585u);
    EXPECT_EQ(Backend.Writes[1].size(), 585u);
    EXPECT_EQ(Hex(Backend.Writes[0].substr(0, 6)), "1B 88 88 88 88 89");
    EXPECT_EQ(Hex(Backend.Writes[1].substr(0, 6)), "1B 84 84 84 84 85");
    EXPECT_EQ(Backend.Writes[0], CodecFrame(Setup0));
    EXPECT_EQ(Backend.Writes[1], CodecFrame(Setup1));
}

// With no address given yet, every message carries 00 where the address goes.
TEST_F(DapCommands, MessagesBeforeSetAddressStartWith00) {
    // A fresh object on the open link, since this fixture has none. The three messages give 3 + 6
    // + 3 writes, because a band takes two frames.
    TFPGADAP Unaddressed{Link};
    Unaddressed.SetMute(true);
    Unaddressed.WriteBand(8, Identity);
    Unaddressed.BeginBlockWrite(0x0000);
    Unaddressed.EndBlockWrite();
    EXPECT_EQ(Writes(), (std::vector<std::string>{
                            "1B 00", "00 02 00 01", "1B 01", "1B 00",
                            "00 00 20 00 00 00 00 01 00 00 00 00 " + TwelveZeros, "1B 01", "1B 00",
                            "00 00 20 20 08 05 00 00", "1B 01", "1B 00", "00 00 00 00", "1B 01"}));
}

// Uses the base fixture, which never calls Open; the commands must return normally and leave the
// record empty.
TEST_F(DapLink, NothingReachesTheLineWithNoPortOpen) {
    TFPGADAP Dap{Link};
    Dap.SetAddress(DapAddress);
    Dap.InitCodecs();
    Dap.WriteBand(0, Identity);
    Dap.SetMute(true);
    EXPECT_TRUE(Backend.Writes.empty());
}

} // namespace
} // namespace tonvale
