#pragma once

// Byte strings written and shown as hex, so a failing test prints the bytes
// on the line rather than unprintable characters.

#include "device/byte_string.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace tonvale::testing {

// A payload of Size bytes; from 256 bytes on it holds every byte value.
inline ByteString Pattern(std::size_t Size) {
    ByteString Bytes(Size, '\0');
    for (std::size_t I = 0; I < Size; ++I)
        Bytes[I] = static_cast<char>((I * 13 + I / 251) & 0xFF);
    return Bytes;
}

inline ByteString Bytes(std::initializer_list<int> Values) {
    ByteString Result;
    for (const int Value : Values)
        Result.push_back(static_cast<char>(Value));
    return Result;
}

// "1B 00 F1" style text.
inline std::string Hex(const ByteString& Data) {
    std::string Text;
    for (const unsigned char Byte : Data) {
        char Pair[4];
        std::snprintf(Pair, sizeof Pair, "%s%02X", Text.empty() ? "" : " ", Byte);
        Text += Pair;
    }
    return Text;
}

// One hex text per write.
inline std::vector<std::string> HexWrites(const std::vector<ByteString>& Writes) {
    std::vector<std::string> Text;
    for (const ByteString& Write : Writes)
        Text.push_back(Hex(Write));
    return Text;
}

} // namespace tonvale::testing
