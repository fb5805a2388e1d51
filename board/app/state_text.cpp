/*
 * Builds the whole text by appending one section after another to a single string, in a fixed
 * order: counters, mute, bands with the staged block, program memory, codec registers. Most
 * sections open with an empty line and a heading. StateLinesToShow runs the same code on a made-up
 * state and counts lines, so it follows any change to the layout, provided the codec section stays
 * last and keeps its heading.
 */
#include "board/app/state_text.h"

#include "board/decoder/band_reading.h"
#include "board/decoder/format_text.h"
#include "board/decoder/response.h"

#include <algorithm>

namespace tonvale::board {

namespace {

// The values go to a printf-style format unchecked by this template, so callers convert them to
// the exact type the specifier names and pass strings as c_str().
template <typename... Args> void Append(std::string& Text, const char* Format, Args... Values) {
    Text += FormatText(Format, Values...);
}

void AppendCounters(std::string& Text, const TBoardCounters& C) {
    // std::uint64_t is unsigned long on some platforms, while %llu needs unsigned long long.
    const auto U = [](std::uint64_t V) { return static_cast<unsigned long long>(V); };
    Append(Text, "Bytes          %llu\n", U(C.Bytes));
    Append(Text, "Device frames  %llu\n", U(C.DeviceFrames));
    Append(Text, "Codec frames   %llu\n", U(C.CodecFrames));
    Append(Text, "Codec writes   %llu\n", U(C.CodecWrites));
    Append(Text, "Errors         %llu\n", U(C.Errors));
}

// Two short rows under their heading, so that the pane stays narrow:
// "       b0 17006490 b1 -33068192 b2 16087216" and "       a1 ... a2 ...".
void AppendCoeffs(std::string& Text, const TBandCoeffs& C) {
    Append(Text, "       b0 %d b1 %d b2 %d\n", int{C.B0}, int{C.B1}, int{C.B2});
    Append(Text, "       a1 %d a2 %d%s\n", int{C.A1}, int{C.A2}, IsStable(C) ? "" : "  UNSTABLE");
}

void AppendBands(std::string& Text, const TBoardState& State) {
    Text += "\nBands\n";
    if (State.Bands.empty())
        Text += "  none committed\n";
    for (const auto& [Offset, Coeffs] : State.Bands) {
        Append(Text, "  %3u  %s\n", unsigned{Offset}, DescribeBand(Offset, Coeffs).c_str());
        AppendCoeffs(Text, Coeffs);
    }
    Text += "Block at 0x2000";
    if (State.StagedBlock) {
        Text += "\n";
        AppendCoeffs(Text, *State.StagedBlock);
    } else {
        Text += "  none\n";
    }
}

void AppendProgram(std::string& Text, const std::vector<std::uint32_t>& Program) {
    Append(Text, "\nProgram memory (%zu words)\n", Program.size());
    for (std::size_t I = 0; I < Program.size(); ++I)
        Append(Text, "  %04zX  %08X\n", I, static_cast<unsigned>(Program[I]));
}

void AppendCodecs(std::string& Text, const std::array<TCodecRegisters, 2>& Codecs) {
    Text += "\nCodec registers  codec 0  codec 1\n";
    const auto Cell = [](const std::optional<std::uint16_t>& Value) {
        // The dash is padded to five characters, the width of "0x046", so that the second codec's
        // column stays aligned.
        return Value ? FormatText("0x%03X", unsigned{*Value}) : std::string("    -");
    };
    for (std::size_t Reg = 0; Reg < CodecRegisterCount; ++Reg)
        if (Codecs[0][Reg] || Codecs[1][Reg])
            Append(Text, "  R%-3zu            %s    %s\n", Reg, Cell(Codecs[0][Reg]).c_str(),
                   Cell(Codecs[1][Reg]).c_str());
}

} // namespace

std::string DescribeState(const TBoardState& State) {
    std::string Text;
    AppendCounters(Text, State.Counters);
    Text += State.Muted ? "Mute           ON\n" : "Mute           off\n";
    AppendBands(Text, State);
    AppendProgram(Text, State.Program);
    AppendCodecs(Text, State.Codecs);
    return Text;
}

// Counters and mute give 6 lines, the bands heading 2, three bands 9, the block 3, the program
// heading 2 and its words 7: 29 in all. The search string begins with the line end of the empty
// line before the codec heading, so that line is not counted.
int StateLinesToShow() {
    TBoardState SetUp;
    SetUp.Program.assign(7, 0);
    SetUp.StagedBlock = TBandCoeffs{};
    for (const std::uint8_t Offset : {0, 8, 16})
        SetUp.Bands[Offset] = TBandCoeffs{};
    const std::string Text = DescribeState(SetUp);
    const std::string Before = Text.substr(0, Text.find("\nCodec registers"));
    return int(std::count(Before.begin(), Before.end(), '\n'));
}

} // namespace tonvale::board
