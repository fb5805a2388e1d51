#pragma once

// What the main window must put on the line, built from the lower modules'
// own pieces: the codec set-up streams, the coefficients and the little-endian
// words. The DSP program is spelled out byte by byte.

#include "device/byte_string.h"
#include "device/codec_interface.h"
#include "device/fpga_com_base.h"
#include "dsp/coeffs.h"
#include "support/byte_text.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tonvale::testing {

using Writes = std::vector<ByteString>;

inline ByteString Escaped(const ByteString& Payload) {
    ByteString Out;
    for (const char C : Payload) {
        Out.push_back(C);
        if (C == '\x1B')
            Out.push_back(C);
    }
    return Out;
}

inline ByteString Joined(const Writes& Pieces) {
    ByteString All;
    for (const ByteString& Piece : Pieces)
        All += Piece;
    return All;
}

inline Writes operator+(Writes A, const Writes& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

inline Writes DeviceFrame(const ByteString& Payload) {
    return {FrameStart, Escaped(Payload), FrameEnd};
}

inline ByteString CodecFrame(const ByteString& Stream) {
    ByteString Out = "\x1B";
    for (const char C : Stream)
        Out.push_back(static_cast<char>(0x80 | (C & 0x0F)));
    Out.push_back('\x04');
    return Out;
}

inline Writes CodecSetup() {
    ByteString Codec0;
    ByteString Codec1;
    BuildCodecInit0(Codec0);
    BuildCodecInit1(Codec1);
    return {CodecFrame(Codec0), CodecFrame(Codec1)};
}

// The seven program words at 0x0000, one write per word.
inline Writes ProgramLoad() {
    return {FrameStart,
            Bytes({0xF1, 0x00, 0x00, 0x00}),
            Bytes({0x00, 0x00, 0x00, 0x10}),
            Bytes({0x08, 0x08, 0xF0, 0x10}),
            Bytes({0x10, 0x10, 0xF0, 0x10}),
            Bytes({0x00, 0x40, 0x11, 0x10}),
            Bytes({0x08, 0x48, 0xF1, 0x10}),
            Bytes({0x10, 0x50, 0xF1, 0x10}),
            Bytes({0x00, 0x00, 0x00, 0x01}),
            FrameEnd};
}

inline Writes BandUpload(std::uint8_t Offset, float Freq, float GainDB) {
    TBiquadCoeffs C;
    CalcPeakingFilter(C, Freq, 1.41f, GainDB);
    ByteString Block = Bytes({0xF1, 0x00, 0x20, 0x00});
    for (const std::int32_t Coeff : {C.B0, C.B1, C.B2, C.A1, C.A2})
        AppendUInt32LE(Block, static_cast<std::uint32_t>(Coeff));
    return DeviceFrame(Block) + DeviceFrame(Bytes({0xF1, 0x00, 0x20, 0x20, Offset, 0x05, 0, 0}));
}

// One pass over the three bands with these gains in dB.
inline Writes ThreeBands(float Gain1, float Gain2, float Gain3) {
    return BandUpload(0, 300.0f, Gain1) + BandUpload(8, 1000.0f, Gain2) +
           BandUpload(16, 3000.0f, Gain3);
}

inline Writes Mute(bool On) {
    return DeviceFrame(Bytes({0xF1, 0x02, 0x00, On ? 0x01 : 0x00}));
}

inline Writes Startup() {
    return CodecSetup() + ProgramLoad() + ThreeBands(0, 0, 0);
}

// Band uploads among Writes, counted by their load words.
inline int CountBandUploads(const Writes& All) {
    int Count = 0;
    for (const ByteString& W : All)
        Count += W.size() == 8 && W.compare(0, 4, Bytes({0xF1, 0x00, 0x20, 0x20})) == 0;
    return Count;
}

} // namespace tonvale::testing
