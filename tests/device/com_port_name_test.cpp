// The one grammar of port names, which the command line, the settings and
// both backends share: COM1 to COM255, "COM" in any case, no leading zeros.

#include "device/platform/com_port_name.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tonvale {
namespace {

struct GrammarCase {
    const char* What;
    std::string Name;
    std::optional<int> Number;
};

void PrintTo(const GrammarCase& Case, std::ostream* Out) {
    *Out << '"' << Case.Name << '"';
}

class PortNameGrammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(PortNameGrammar, GivesTheNumberOrNothing) {
    const auto Number = ComPortNumber(GetParam().Name);
    if (GetParam().Number)
        EXPECT_EQ(Number, std::optional<std::uint8_t>(*GetParam().Number));
    else
        EXPECT_EQ(Number, std::nullopt) << "took " << int(Number.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(
    Names, PortNameGrammar,
    ::testing::Values(
        GrammarCase{"First", "COM1", 1}, GrammarCase{"LastProbed", "COM9", 9},
        GrammarCase{"FirstAboveTheProbed", "COM10", 10}, GrammarCase{"Highest", "COM255", 255},
        GrammarCase{"OneTooHigh", "COM256", std::nullopt},
        GrammarCase{"FarTooHigh", "COM1000", std::nullopt},
        GrammarCase{"Wraps", "COM257", std::nullopt}, GrammarCase{"Zero", "COM0", std::nullopt},
        GrammarCase{"LowerCase", "com12", 12}, GrammarCase{"MixedCase", "cOm7", 7},
        GrammarCase{"LeadingZero", "COM03", std::nullopt},
        GrammarCase{"LeadingZeros", "COM007", std::nullopt},
        GrammarCase{"ZeroZero", "COM00", std::nullopt},
        GrammarCase{"NoNumber", "COM", std::nullopt}, GrammarCase{"Empty", "", std::nullopt},
        GrammarCase{"Signed", "COM+1", std::nullopt},
        GrammarCase{"Negative", "COM-1", std::nullopt},
        GrammarCase{"SpaceInside", "COM 1", std::nullopt},
        GrammarCase{"SpaceBefore", " COM1", std::nullopt},
        GrammarCase{"SpaceAfter", "COM1 ", std::nullopt},
        GrammarCase{"TrailingLetter", "COM1x", std::nullopt},
        // The device syntax of old: a colon is no digit.
        GrammarCase{"DeviceColon", "COM1:", std::nullopt},
        GrammarCase{"ManyDigits", "COM99999999999999999999", std::nullopt},
        GrammarCase{"TrailingNul", std::string("COM1\0", 5), std::nullopt},
        GrammarCase{"OtherDevice", "LPT1", std::nullopt},
        GrammarCase{"Path", "/dev/ttyUSB0", std::nullopt},
        GrammarCase{"DeviceNamespace", R"(\\.\COM3)", std::nullopt},
        // An Arabic-Indic one in UTF-8: a digit, but not one
        // that a port number is written in.
        GrammarCase{"OtherDigits", "COM\xD9\xA1", std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.What); });

// Every name the module makes reads back as its number, so a port chosen
// once can always be named again.
TEST(PortName, EveryPortNameReadsBackAsItsNumber) {
    for (int Port = FirstComPort; Port <= LastComPort; ++Port) {
        const std::string Name = ComPortName(static_cast<std::uint8_t>(Port));
        EXPECT_EQ(Name, "COM" + std::to_string(Port));
        EXPECT_EQ(ComPortNumber(Name), std::optional<std::uint8_t>(Port)) << Name;
    }
}

} // namespace
} // namespace tonvale
