#pragma once

// Line bytes for the board's tests, built from the frame formats directly:
// device frames with 1B doubled, codec frames of pin bytes, and the pin
// waveform of a register write step by step.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tonvale::board::testing {

inline std::string Bytes(std::initializer_list<int> Values) {
    std::string Out;
    for (const int V : Values)
        Out += static_cast<char>(V);
    return Out;
}

inline std::string DeviceFrame(const std::string& Payload) {
    std::string Out = Bytes({0x1B, 0x00});
    for (const char C : Payload) {
        Out += C;
        if (C == '\x1B')
            Out += C;
    }
    return Out + Bytes({0x1B, 0x01});
}

inline std::string Word(std::uint32_t W) {
    return Bytes({int(W & 0xFF), int(W >> 8 & 0xFF), int(W >> 16 & 0xFF), int(W >> 24)});
}

inline std::string WriteMessage(std::uint16_t Address, const std::vector<std::uint32_t>& Words,
                                int Device = 0xF1) {
    std::string Out = Bytes({Device, 0x00, Address >> 8, Address & 0xFF});
    for (const std::uint32_t W : Words)
        Out += Word(W);
    return Out;
}

inline std::string LoadWord(int Offset) {
    return WriteMessage(0x2020, {0x0500u | unsigned(Offset)});
}

inline std::string CodecFrame(const std::string& Pins) {
    std::string Out = Bytes({0x1B});
    for (const char P : Pins)
        Out += static_cast<char>(0x80 | (P & 0x0F));
    return Out + Bytes({0x04});
}

// Select, hold, Bits clocked triples (clock low, data, clock high), hold,
// release, hold: the codecs' write waveform, most significant bit first.
inline std::string RegisterWritePins(int Codec, std::uint32_t Word, int Bits = 16) {
    const int Select = Codec == 0 ? 0x08 : 0x04;
    std::string Pins = Bytes({Select, Select});
    int Data = 0;
    for (int I = Bits - 1; I >= 0; --I) {
        Pins += static_cast<char>(Select | Data);
        Data = int(Word >> I & 1) << 1;
        Pins += static_cast<char>(Select | Data);
        Pins += static_cast<char>(Select | Data | 1);
    }
    return Pins + Bytes({Select | Data | 1, 0x0C | Data | 1, 0x0C | Data | 1});
}

inline std::string RegisterWrite(int Codec, int Reg, int Value) {
    return RegisterWritePins(Codec, std::uint32_t(Reg << 9 | Value));
}

} // namespace tonvale::board::testing
