/*
 * Turns port numbers into names and back; the parser accepts only what the formatter writes, apart
 * from the prefix's case.
 */
#include "device/platform/com_port_name.h"

namespace tonvale {

namespace {

constexpr std::string_view Prefix = "COM";

bool IsPrefix(std::string_view Text) {
    return std::equal(Text.begin(), Text.end(), Prefix.begin(), Prefix.end(), [](char A, char B) {
        // Only Text is folded, so Prefix must stay upper case.
        return (A >= 'a' && A <= 'z' ? A - 'a' + 'A' : A) == B;
    });
}

} // namespace

std::string ComPortName(std::uint8_t Port) {
    return std::string(Prefix) + std::to_string(Port);
}

std::optional<std::uint8_t> ComPortNumber(std::string_view Name) {
    // A bare "COM" fails here, so Digits.front() below has a character to read.
    if (Name.size() <= Prefix.size() || !IsPrefix(Name.substr(0, Prefix.size())))
        return std::nullopt;
    const std::string_view Digits = Name.substr(Prefix.size());
    // No leading zero, so never port 0.
    static_assert(FirstComPort == 1);
    if (Digits.front() == '0')
        return std::nullopt;
    int Number = 0;
    for (const char C : Digits) {
        if (C < '0' || C > '9')
            return std::nullopt;
        Number = Number * 10 + (C - '0');
        // Tested after each digit so that a long run cannot overflow Number: it never exceeds
        // 2559, and "COM256" fails at 256.
        if (Number > LastComPort)
            return std::nullopt;
    }
    return static_cast<std::uint8_t>(Number);
}

} // namespace tonvale
