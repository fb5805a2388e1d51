// The line tracker over every state it knows: what the line carried, where
// that leaves the board's reader, and the bytes that bring it back to a frame
// boundary without closing or completing what was cut.

#include "device/line_tracker.h"
#include "support/byte_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tonvale {
namespace {

using testing::Bytes;
using testing::Hex;
using EState = TLineTracker::EState;

struct TrackCase {
    const char* Name;
    ByteString Carried; // what reached the line, up to the cut
    EState State;
    ByteString Resync;
};

void PrintTo(const TrackCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Tracker : public ::testing::TestWithParam<TrackCase> {};

TEST_P(Tracker, KnowsWhereTheReaderIsAndWhatBringsItBack) {
    const TrackCase& Case = GetParam();
    TLineTracker Tracker;
    Tracker.Feed(Case.Carried);
    EXPECT_EQ(Tracker.State(), Case.State);
    EXPECT_EQ(Hex(Tracker.Resync()), Hex(Case.Resync));

    // After the resync bytes the next start marker opens a frame, whatever
    // was cut before.
    Tracker.Feed(Tracker.Resync());
    Tracker.Feed(Bytes({0x1B, 0x00}));
    EXPECT_EQ(Tracker.State(), EState::Device);
    EXPECT_EQ(Hex(Tracker.Resync()), "");
}

INSTANTIATE_TEST_SUITE_P(
    States, Tracker,
    ::testing::Values(
        TrackCase{"NothingSent", {}, EState::Idle, {}},
        TrackCase{"WholeDeviceFrame",
                  Bytes({0x1B, 0x00, 0xF1, 0x1B, 0x1B, 0x1B, 0x01}),
                  EState::Idle,
                  {}},
        TrackCase{"WholeCodecFrame", Bytes({0x1B, 0x88, 0x8C, 0x04}), EState::Idle, {}},
        // A frame start or a codec lead-in, cut after its 1B: a 00 makes it an
        // empty frame that the next start marker cuts.
        TrackCase{"LoneEscapeBetweenFrames", Bytes({0x1B}), EState::IdleEscape, Bytes({0x00})},
        TrackCase{"LoneEscapeAfterACodecFrame", Bytes({0x1B, 0x88, 0x04, 0x1B}), EState::IdleEscape,
                  Bytes({0x00})},
        // A payload cut between bytes needs nothing: the next start cuts it.
        TrackCase{
            "DeviceFrameCutBetweenBytes", Bytes({0x1B, 0x00, 0xF1, 0x20}), EState::Device, {}},
        TrackCase{"DeviceFrameCutAfterItsStart", Bytes({0x1B, 0x00}), EState::Device, {}},
        // A doubled 1B is one payload byte: the frame goes on.
        TrackCase{
            "DoubledEscapeInsideAFrame", Bytes({0x1B, 0x00, 0xF1, 0x1B, 0x1B}), EState::Device, {}},
        // A lone 1B inside a frame would close it with a 01: a 00 starts an
        // empty frame instead.
        TrackCase{"LoneEscapeInsideAFrame", Bytes({0x1B, 0x00, 0xF1, 0x1B}), EState::DeviceEscape,
                  Bytes({0x00})},
        TrackCase{"LoneEscapeAfterADoubledOne", Bytes({0x1B, 0x00, 0x1B, 0x1B, 0x1B}),
                  EState::DeviceEscape, Bytes({0x00})},
        // A cut codec frame must not be ended with its 04: the codecs would
        // play half a stream.
        TrackCase{"CodecFrameCut", Bytes({0x1B, 0x88, 0x88, 0x8C}), EState::Codec,
                  Bytes({0x1B, 0x00})},
        TrackCase{"CodecFrameCutAfterItsFirstPin", Bytes({0x1B, 0x8C}), EState::Codec,
                  Bytes({0x1B, 0x00})}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Tracker, ResetForgetsACut) {
    TLineTracker Tracker;
    Tracker.Feed(Bytes({0x1B, 0x88}));
    Tracker.Reset();
    EXPECT_EQ(Tracker.State(), EState::Idle);
    EXPECT_EQ(Hex(Tracker.Resync()), "");
}

} // namespace
} // namespace tonvale
