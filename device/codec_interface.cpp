/*
 * Builds the pin-state streams that write codec registers. The builder holds the current level of
 * the four lines and appends a snapshot of all of them at each step. A register write strings such
 * steps together between selecting and releasing one codec, and the set-up streams join one write
 * per table row.
 */
#include "device/codec_interface.h"

#include <array>

namespace tonvale {

void TCodecInterfaceBuilder::Emit() {
    // With both selects high and the rest low this gives 8 + 4 = 0x0C; selecting codec 0 turns it
    // into 0x08.
    FStream += static_cast<char>(FCs1 * 8 + FCs0 * 4 + FSdin * 2 + FSclk);
}

void TCodecInterfaceBuilder::Clear() {
    FStream.clear();
}

// Repeats the current levels, which lengthens them by one step.
void TCodecInterfaceBuilder::Hold() {
    Emit();
}

void TCodecInterfaceBuilder::SelectCodec0() {
    FCs0 = 0;
    Emit();
}

void TCodecInterfaceBuilder::ReleaseCodec0() {
    FCs0 = 1;
    Emit();
}

void TCodecInterfaceBuilder::SelectCodec1() {
    FCs1 = 0;
    Emit();
}

void TCodecInterfaceBuilder::ReleaseCodec1() {
    FCs1 = 1;
    Emit();
}

void TCodecInterfaceBuilder::ClockHigh() {
    FSclk = 1;
    Emit();
}

void TCodecInterfaceBuilder::ClockLow() {
    FSclk = 0;
    Emit();
}

void TCodecInterfaceBuilder::DataHigh() {
    FSdin = 1;
    Emit();
}

void TCodecInterfaceBuilder::DataLow() {
    FSdin = 0;
    Emit();
}

void TCodecInterfaceBuilder::TakeStream(ByteString& Output) {
    // A moved-from string has no specified content, hence the clear. The levels return to idle
    // without a step of their own: a write whose last bit is 1 ends at 0x0F, and the next one for
    // codec 0 starts at 0x08.
    Output = std::move(FStream);
    FStream.clear();
    FCs0 = 1;
    FCs1 = 1;
    FSclk = 0;
    FSdin = 0;
}

TCodecInterface::TCodecInterface() : FBuilder(std::make_unique<TCodecInterfaceBuilder>()) {}

TCodecInterface::~TCodecInterface() = default;

void TCodecInterface::BuildRegisterWrite(std::uint8_t Codec, std::uint8_t Reg, std::uint16_t Value,
                                         ByteString& Output) {
    const bool IsCodec0 = Codec == 0; // 2..255 address codec 1
    // Register 7 with value 0x046 gives 0x0E46. The masks cut oversized arguments, so a value
    // cannot spill into the register bits.
    const std::uint16_t Word = static_cast<std::uint16_t>(((Reg & 0x7F) << 9) | (Value & 0x1FF));

    FBuilder->Clear();
    if (IsCodec0)
        FBuilder->SelectCodec0();
    else
        FBuilder->SelectCodec1();
    FBuilder->Hold();
    // Three steps for each of 16 bits make 48; the select, the release and three holds bring the
    // stream to 53.
    for (int Bit = 15; Bit >= 0; --Bit) {
        // Data changes only while the clock is low; the codec samples on the rising edge.
        FBuilder->ClockLow();
        if ((Word >> Bit) & 1)
            FBuilder->DataHigh();
        else
            FBuilder->DataLow();
        FBuilder->ClockHigh();
    }
    FBuilder->Hold();
    if (IsCodec0)
        FBuilder->ReleaseCodec0();
    else
        FBuilder->ReleaseCodec1();
    FBuilder->Hold();
    FBuilder->TakeStream(Output);
}

namespace {

struct TSetupRow {
    std::uint8_t Reg;
    std::uint16_t Value0; // codec 0
    std::uint16_t Value1; // codec 1
};

// Register values as the board's codecs need them; the two differ only in
// register 7.
constexpr std::array<TSetupRow, 11> SetupTable{{
    {15, 0x000, 0x000},
    {0, 0x117, 0x117},
    {1, 0x117, 0x117},
    {2, 0x1F9, 0x1F9},
    {3, 0x1F9, 0x1F9},
    {4, 0x012, 0x012},
    {5, 0x001, 0x001},
    {6, 0x000, 0x000},
    {7, 0x046, 0x006},
    {8, 0x000, 0x000},
    {9, 0x001, 0x001},
}};

// Each write replaces the content of Write, so it is appended to Output before the next row.
// Eleven rows of 53 steps give 583.
void BuildCodecInit(std::uint8_t Codec, ByteString& Output) {
    TCodecInterface Interface;
    Output.clear();
    ByteString Write;
    for (const TSetupRow& Row : SetupTable) {
        Interface.BuildRegisterWrite(Codec, Row.Reg, Codec == 0 ? Row.Value0 : Row.Value1, Write);
        Output += Write;
    }
}

} // namespace

void BuildCodecInit0(ByteString& Output) {
    BuildCodecInit(0, Output);
}

void BuildCodecInit1(ByteString& Output) {
    BuildCodecInit(1, Output);
}

} // namespace tonvale
