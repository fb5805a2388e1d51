#include "device/platform/com_port_name.h"

#include <algorithm>

namespace tonvale {

namespace {

constexpr std::string_view Prefix = "COM";
constexpr std::size_t MaxDigits = 3; // LastComPort

bool IsPrefix(std::string_view Text) {
    return std::equal(Text.begin(), Text.end(), Prefix.begin(), Prefix.end(), [](char A, char B) {
        return (A >= 'a' && A <= 'z' ? A - 'a' + 'A' : A) == B;
    });
}

} // namespace

std::string ComPortName(std::uint8_t Port) {
    return std::string(Prefix) + std::to_string(Port);
}

std::optional<std::uint8_t> ComPortNumber(std::string_view Name) {
    if (Name.size() <= Prefix.size() || !IsPrefix(Name.substr(0, Prefix.size())))
        return std::nullopt;
    const std::string_view Digits = Name.substr(Prefix.size());
    if (Digits.size() > MaxDigits || Digits.front() == '0' ||
        !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return std::nullopt;
    int Number = 0;
    for (const char C : Digits)
        Number = Number * 10 + (C - '0');
    if (Number < FirstComPort || Number > LastComPort)
        return std::nullopt;
    return static_cast<std::uint8_t>(Number);
}

} // namespace tonvale
