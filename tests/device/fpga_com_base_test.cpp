// The device link and its two frame formats. The recording backend shows each
// write on its own; a pseudo-terminal shows the bytes on the line.

#include "device/fpga_com_base.h"
#include "support/byte_text.h"
#include "support/fake_device_tree.h"
#include "support/port_said.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::HexWrites;

using namespace std::chrono_literals;
using testing::ComEnvironment;
using testing::PtyPair;
using testing::RecordingBackend;

// "F1 00" as a test name: "_F1_00".
std::string TestName(const std::string& HexText) {
    std::string Name = "_" + HexText;
    std::replace(Name.begin(), Name.end(), ' ', '_');
    return Name;
}

// A device whose address the test can see.
class TestDevice : public TFPGADevice {
public:
    using TFPGADevice::TFPGADevice;
    std::uint8_t Address() const { return FAddress; }
};

// ---- AppendUInt32LE -----------------------------------------------------

struct AppendCase {
    ByteString Before;
    std::uint32_t Value;
    std::string Expected;
};

class AppendUInt32 : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendUInt32, AppendsLowByteFirst) {
    ByteString Data = GetParam().Before;
    AppendUInt32LE(Data, GetParam().Value);
    EXPECT_EQ(Hex(Data), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AppendUInt32,
    ::testing::Values(AppendCase{"", 0x10F00808, "08 08 F0 10"},
                      AppendCase{"", static_cast<std::uint32_t>(std::int32_t{-1}), "FF FF FF FF"},
                      AppendCase{"", static_cast<std::uint32_t>(std::int32_t{-8388608}),
                                 "00 00 80 FF"},
                      AppendCase{"", 0, "00 00 00 00"},
                      AppendCase{Bytes({0xF1, 0x00}), 0x01020304, "F1 00 04 03 02 01"}),
    [](const auto& Info) { return "Gives" + TestName(Info.param.Expected); });

// ---- Frames, write by write ---------------------------------------------

class Frames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Link.Open(1));
        Backend.Writes.clear();
    }

    std::vector<std::string> Writes() const { return HexWrites(Backend.Writes); }

    ComEnvironment Ports; // every COMn names no device
    RecordingBackend Backend;
    TFPGACOMBase Link;
    TestDevice Device{Link};
};

struct SendCase {
    const char* What;
    std::function<void(TFPGADevice&)> Send;
    std::vector<std::string> Writes;
};

class FrameWrites : public Frames, public ::testing::WithParamInterface<SendCase> {};

TEST_P(FrameWrites, EachOperationIsOneWriteOfExactlyItsBytes) {
    GetParam().Send(Device);
    EXPECT_EQ(Writes(), GetParam().Writes);
}

ByteString PinStreamOfEveryValue() {
    ByteString Stream;
    for (int Value = 0; Value <= 0xFF; ++Value)
        Stream.push_back(static_cast<char>(Value));
    return Stream;
}

std::string CodecFrameOfEveryValue() {
    ByteString Frame = Bytes({0x1B});
    for (int Value = 0; Value <= 0xFF; ++Value)
        Frame.push_back(static_cast<char>(0x80 + (Value & 0x0F)));
    Frame.push_back(0x04);
    return Hex(Frame);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FrameWrites,
    ::testing::Values(
        SendCase{"EscapesEvery1B",
                 [](TFPGADevice& D) {
                     D.SendData(Bytes({0xF1, 0x1B, 0x00, 0x1B}));
                 },
                 {"F1 1B 1B 00 1B 1B"}},
        SendCase{"Doubles1B1B",
                 [](TFPGADevice& D) {
                     D.SendData(Bytes({0x1B, 0x1B}));
                 },
                 {"1B 1B 1B 1B"}},
        SendCase{"KeepsZero", [](TFPGADevice& D) { D.SendData(Bytes({0x00})); }, {"00"}},
        SendCase{"EmptyDataIsOneEmptySend", [](TFPGADevice& D) { D.SendData(""); }, {""}},
        SendCase{"BeginFrame", [](TFPGADevice& D) { D.BeginFrame(); }, {"1B 00"}},
        SendCase{"EndFrame", [](TFPGADevice& D) { D.EndFrame(); }, {"1B 01"}},
        SendCase{"PinStream",
                 [](TFPGADevice& D) {
                     D.SendPinStream(Bytes({0x08, 0x08, 0x0C}));
                 },
                 {"1B 88 88 8C 04"}},
        SendCase{"PinStreamIgnoresHighBits",
                 [](TFPGADevice& D) {
                     D.SendPinStream(Bytes({0x3A, 0xFF, 0x10}));
                 },
                 {"1B 8A 8F 80 04"}},
        SendCase{"PinStreamOfEveryValue",
                 [](TFPGADevice& D) { D.SendPinStream(PinStreamOfEveryValue()); },
                 {CodecFrameOfEveryValue()}},
        SendCase{"EmptyPinStreamSendsNothing", [](TFPGADevice& D) { D.SendPinStream(""); }, {}},
        SendCase{"DeviceFrame",
                 [](TFPGADevice& D) {
                     D.BeginFrame();
                     D.SendData(Bytes({0xF1, 0x1B}));
                     D.SendData(Bytes({0x1B, 0x01}));
                     D.EndFrame();
                 },
                 {"1B 00", "F1 1B 1B", "1B 1B 01", "1B 01"}}),
    [](const auto& Info) { return std::string(Info.param.What); });

TEST_F(Frames, TwoSetUpSizedStreamsAreTwoWritesOf585Bytes) {
    const ByteString Stream(583, '\x0C');
    Device.SendPinStream(Stream);
    Device.SendPinStream(Stream);
    ASSERT_EQ(Backend.Writes.size(), 2u);
    EXPECT_EQ(Backend.Writes[0].size(), 585u);
    EXPECT_EQ(Backend.Writes[1], Backend.Writes[0]);
}

// Escaping works byte by byte: however the payload is cut into pieces, the
// line carries the same bytes.
TEST_F(Frames, SplittingThePayloadNeverChangesTheLine) {
    const ByteString Payload = Bytes({0xF1, 0x1B, 0x00, 0x1B, 0x1B, 0x01, 0x20});
    Device.SendData(Payload);
    const ByteString Whole = Backend.AllBytes();
    for (std::size_t Cut = 0; Cut <= Payload.size(); ++Cut) {
        SCOPED_TRACE("cut at " + std::to_string(Cut));
        Backend.Writes.clear();
        Device.SendData(Payload.substr(0, Cut));
        Device.SendData(Payload.substr(Cut));
        EXPECT_EQ(Hex(Backend.AllBytes()), Hex(Whole));
    }
}

// ---- SetAddress ---------------------------------------------------------

struct AddressCase {
    std::vector<std::uint8_t> Given;
    std::uint8_t Kept;
};

class Addresses : public ::testing::TestWithParam<AddressCase> {
protected:
    ComEnvironment Ports;
    RecordingBackend Backend;
    TFPGACOMBase Link;
};

TEST_P(Addresses, TheFirstNonZeroAddressStays) {
    TestDevice Device(Link);
    EXPECT_EQ(Device.Address(), 0);
    for (const std::uint8_t Value : GetParam().Given)
        Device.SetAddress(Value);
    EXPECT_EQ(Device.Address(), GetParam().Kept);
    EXPECT_TRUE(Backend.Writes.empty()) << "an address alone never goes on the line";
}

INSTANTIATE_TEST_SUITE_P(Sequences, Addresses,
                         ::testing::Values(AddressCase{{0xF1}, 0xF1},
                                           AddressCase{{0xF1, 0x22}, 0xF1}, AddressCase{{0}, 0},
                                           AddressCase{{0, 0xF1}, 0xF1},
                                           AddressCase{{0, 0, 0x22, 0xF1}, 0x22}),
                         [](const auto& Info) {
                             ByteString Given;
                             for (const std::uint8_t Value : Info.param.Given)
                                 Given.push_back(static_cast<char>(Value));
                             return "Given" + TestName(Hex(Given));
                         });

// ---- The link -----------------------------------------------------------

TEST(Link, WithNoPortOpenEveryOperationReturnsAndNothingIsWritten) {
    ComEnvironment Ports;
    RecordingBackend Backend;
    TFPGACOMBase Link;
    TestDevice Device(Link);
    Device.SetAddress(0xF1);
    Device.BeginFrame();
    Device.SendData(Bytes({0xF1, 0x1B}));
    Device.SendData("");
    Device.EndFrame();
    Device.SendPinStream(Bytes({0x0C}));
    Link.Send("raw");
    EXPECT_TRUE(Backend.Writes.empty());
    EXPECT_TRUE(Backend.Opened.empty());
}

// Records, for each open, how many closes came before it.
class OrderRecordingBackend : public RecordingBackend {
public:
    platform::PortHandle OpenDevice(const std::string& Name) override {
        ClosesBeforeOpen.push_back(Closes);
        return RecordingBackend::OpenDevice(Name);
    }
    std::vector<int> ClosesBeforeOpen;
};

TEST(Link, OpenClosesTheOpenPortBeforeTryingTheNext) {
    ComEnvironment Ports;
    OrderRecordingBackend Backend;
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    Backend.FailOpen = true;
    EXPECT_FALSE(Link.Open(2));
    EXPECT_EQ(Backend.Opened, (std::vector<std::string>{"COM1", "COM2"}));
    EXPECT_EQ(Backend.ClosesBeforeOpen, (std::vector<int>{0, 1}));
    Link.Send("lost");
    EXPECT_TRUE(Backend.Writes.empty()) << "a port was left open";
}

// A driver that takes Room bytes of a write and then stalls, and whose
// queue may not drain.
class StallingBackend : public RecordingBackend {
public:
    bool WritePort(platform::PortHandle, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Written = std::min(Count, Room);
        Room -= Written;
        Writes.emplace_back(Data, Written);
        return Written == Count || Fail(platform::PortFault::Stalled, "stalled");
    }
    bool DrainPort(platform::PortHandle) override {
        return Drains || Fail(platform::PortFault::Stalled, "does not drain");
    }
    std::size_t Room = std::numeric_limits<std::size_t>::max();
    bool Drains = true;
};

// What the driver took is what the user is told was sent; a queue that does
// not drain is a stalled line, not a drained one.
TEST(Link, CountsWhatTheDriverTookAndADrainThatStallsIsNoDrain) {
    ComEnvironment Ports;
    {
        StallingBackend Backend;
        Backend.Room = 4;
        TFPGACOMBase Link;
        ASSERT_TRUE(Link.Open(1));
        Link.Send("0123456789");
        Link.Send("later");
        EXPECT_EQ(Link.Sent().Given, 15u);
        EXPECT_EQ(Link.Sent().Taken, 4u);
        EXPECT_EQ(Link.Status().State, ELineState::Stalled);
    }
    {
        StallingBackend Backend;
        Backend.Drains = false;
        TFPGACOMBase Link;
        ASSERT_TRUE(Link.Open(1));
        Link.Send("0123456789");
        EXPECT_EQ(Link.Sent().Taken, 10u);
        EXPECT_FALSE(Link.Drain());
        EXPECT_EQ(Link.Status().State, ELineState::Stalled);
        EXPECT_EQ(testing::Said(Link.Status().Reason), "does not drain");
    }
}

TEST(Link, OpensAtTheDefaultRate) {
    ComEnvironment Ports;
    RecordingBackend Backend;
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(7));
    ASSERT_EQ(Backend.SettingsWritten.size(), 1u);
    EXPECT_EQ(Backend.SettingsWritten[0].BaudRate, 115200); // the board's rate
}

struct ReopenCase {
    const char* Name;
    std::uint8_t Next;
    std::vector<std::string> Writes; // after the reopen, of a frame start
};

class ReopenAfterACut : public ::testing::TestWithParam<ReopenCase> {};

// A board that got half a codec frame keeps waiting for its end on the port
// it was on; a board on another port has seen none of it.
TEST_P(ReopenAfterACut, ResyncsTheSamePortOnly) {
    ComEnvironment Ports;
    RecordingBackend Backend;
    TFPGACOMBase Link;
    TestDevice Device(Link);
    ASSERT_TRUE(Link.Open(1));
    Backend.WriteLimit = 3;
    Device.SendPinStream(Bytes({0x08, 0x08, 0x0C}));
    ASSERT_FALSE(Link.InStep());
    Backend.WriteLimit = std::numeric_limits<std::size_t>::max();
    ASSERT_TRUE(Link.Open(GetParam().Next));
    Backend.Writes.clear();
    Device.BeginFrame();
    EXPECT_EQ(HexWrites(Backend.Writes), GetParam().Writes);
}

INSTANTIATE_TEST_SUITE_P(Ports, ReopenAfterACut,
                         ::testing::Values(ReopenCase{"SamePort", 1, {"1B 00", "1B 00"}},
                                           ReopenCase{"AnotherPort", 2, {"1B 00"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class LinkOnPty : public ::testing::Test {
protected:
    PtyPair Line1;
    PtyPair Line2;
    ComEnvironment Ports{{1, Line1.SlavePath()}, {2, Line2.SlavePath()}};
};

TEST_F(LinkOnPty, FramesReachTheLineAsTheirBytes) {
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    TestDevice Device(Link);
    Device.BeginFrame();
    Device.SendData(Bytes({0xF1, 0x1B}));
    Device.SendData("");
    Device.SendData(Bytes({0x00}));
    Device.EndFrame();
    Device.SendPinStream(Bytes({0x08, 0x0C}));
    const ByteString Expected =
        Bytes({0x1B, 0x00, 0xF1, 0x1B, 0x1B, 0x00, 0x1B, 0x01, 0x1B, 0x88, 0x8C, 0x04});
    EXPECT_EQ(Hex(Line1.Read(Expected.size())), Hex(Expected));
    EXPECT_EQ(Line1.Read(1, 50ms), "");
    const termios Line = Line1.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&Line), B115200);
}

TEST_F(LinkOnPty, ReopeningMovesTheLinkToTheNewPortOrToNone) {
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    ASSERT_TRUE(Link.Open(2));
    Link.Send("two");
    EXPECT_EQ(Line2.Read(3), "two");
    EXPECT_EQ(Line1.Read(1, 50ms), "");
    ASSERT_TRUE(Link.Open(2)) << "reopening the same port";
    Ports.Point(3, testing::NoDevicePath);
    EXPECT_FALSE(Link.Open(3));
    EXPECT_FALSE(TSimple232().IsOpen());
}

TEST_F(LinkOnPty, DestroyingTheLinkClosesThePort) {
    {
        TFPGACOMBase Link;
        ASSERT_TRUE(Link.Open(1));
    }
    EXPECT_FALSE(TSimple232().IsOpen());
    TFPGACOMBase Next;
    EXPECT_TRUE(Next.Open(1));
}

// ---- The same device after a replug -------------------------------------

namespace fs = std::filesystem;

// Sends the start-up marker whenever the port comes back, as the window sends
// the whole start-up, and keeps the line's states.
class ReturnRecorder : public TLinkListener {
public:
    explicit ReturnRecorder(TFPGACOMBase& Link) : FLink(Link) { FLink.SetListener(this); }
    ~ReturnRecorder() { FLink.SetListener(nullptr); }
    ReturnRecorder(const ReturnRecorder&) = delete;
    ReturnRecorder& operator=(const ReturnRecorder&) = delete;

    void LineRecovered() override {}
    void PortReturned() override { FLink.Send("start-up"); }
    void LineStatusChanged(const TLineStatus& Status) override { States.push_back(Status); }

    std::vector<TLineStatus> States;

private:
    TFPGACOMBase& FLink;
};

// The link's poll, tick by tick, until Done or Ticks have passed.
bool Tick(TFPGACOMBase& Link, const std::function<bool()>& Done, int Ticks = 120) {
    for (int I = 0; I < Ticks && !Done(); ++I)
        Link.Service();
    return Done();
}

// How many of our descriptors lead to Path: a port we wait for must hold
// none; the test's own terminals hold one each.
int DescriptorsOf(const std::string& Path) {
    int Count = 0;
    std::error_code Error;
    for (const auto& Entry : fs::directory_iterator("/proc/self/fd", Error))
        Count += fs::read_symlink(Entry.path(), Error) == Path ? 1 : 0;
    return Count;
}

// Whether we hold Device's lock file. Once a terminal is freed, its number may
// go at once to another program that locks it: only our own lock counts.
bool WeLock(const std::string& Device) {
    // minicom's name for a terminal below /dev: the path under it, "/" as "_".
    std::string Name = fs::path(Device).lexically_relative("/dev").string();
    std::replace(Name.begin(), Name.end(), '/', '_');
    std::ifstream In("/run/lock/LCK.." + Name);
    long Pid = 0;
    return static_cast<bool>(In >> Pid) && Pid == ::getpid();
}

// COM1 names a link, as /dev/serial/by-id does and as the virtual board's
// TONVALE_COMn link is moved; the pseudo-terminals behind it carry no identity
// of their own, so the link is what the link waits for.
class Replug : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(LinkPath);
        PointLink(First->SlavePath());
        ASSERT_TRUE(Link.Open(1));
        // So that the checks that no lock is held while it waits can fail.
        if (::access("/run/lock", W_OK) == 0) {
            EXPECT_TRUE(WeLock(First->SlavePath()));
        }
        Link.Send("first");
        ASSERT_EQ(First->Read(5), "first");
    }
    void TearDown() override { fs::remove(LinkPath); }

    void PointLink(const std::string& Device) {
        fs::remove(LinkPath);
        fs::create_symlink(Device, LinkPath);
    }
    // The board goes: its terminal hangs up and is gone for good.
    std::string PullFirst() {
        const std::string Path = First->SlavePath();
        First->CloseMaster();
        EXPECT_TRUE(Tick(Link, [&] { return Link.Status().State == ELineState::Gone; }));
        First.reset();
        return Path;
    }
    bool Back() {
        return Tick(Link, [&] { return Link.Status().State == ELineState::Ready; });
    }

    const fs::path LinkPath =
        fs::temp_directory_path() / ("tonvale-replug-" + std::to_string(::getpid()));
    std::unique_ptr<PtyPair> First = std::make_unique<PtyPair>();
    ComEnvironment Ports{{1, LinkPath.string()}};
    TFPGACOMBase Link;
    ReturnRecorder Recorder{Link};
};

TEST_F(Replug, ALinkMovedToANewTerminalReconnects) {
    PtyPair Second;
    PointLink(Second.SlavePath());
    PullFirst();
    ASSERT_TRUE(Back());
    EXPECT_EQ(Second.Read(8), "start-up");
}

TEST_F(Replug, WhileTheLinkIsMissingItWaitsHoldingNothingAndItsReturnReconnects) {
    fs::remove(LinkPath);
    const std::string Gone = PullFirst();
    EXPECT_FALSE(Tick(Link, [&] { return Link.Status().State != ELineState::Gone; }));
    EXPECT_EQ(DescriptorsOf(Gone), 0);
    EXPECT_FALSE(WeLock(Gone));

    PtyPair Second;
    PointLink(Second.SlavePath());
    ASSERT_TRUE(Back());
    EXPECT_EQ(Second.Read(8), "start-up");
}

// A /dev/serial/by-id style link that comes back leading to another adapter:
// the adapter gets nothing, and the wait goes on until the one that was
// opened is back. The fake sysfs tree gives the terminals their identities.
TEST_F(Replug, ALinkThatComesBackToAnotherDeviceIsNotUsed) {
    // Opened again with the first terminal as an FTDI adapter.
    testing::FakeDeviceTree Devices;
    Devices.UseAsSystemTree();
    const testing::UsbRecord Adapter{"0403", "6001", "A50285BI"};
    Devices.AddUsbTty(fs::path(First->SlavePath()).filename(), Adapter);
    ASSERT_TRUE(Link.Open(1));
    PullFirst();

    PtyPair Stranger;
    Devices.AddUsbTty(fs::path(Stranger.SlavePath()).filename(), {"1a86", "7523", ""});
    PointLink(Stranger.SlavePath());
    ASSERT_TRUE(Tick(Link, [&] {
        return testing::Said(Link.Status().Reason).find("another") != std::string::npos;
    }));
    EXPECT_EQ(Link.Status().State, ELineState::Gone);
    EXPECT_EQ(testing::Said(Link.Status().Reason),
              LinkPath.string() + " is now another device (1a86:7523), not using it");
    EXPECT_EQ(testing::Said(Recorder.States.back().Reason), testing::Said(Link.Status().Reason))
        << "the user is told";
    EXPECT_FALSE(Tick(Link, [&] { return Link.Status().State != ELineState::Gone; }));
    EXPECT_EQ(Stranger.Read(1, 50ms), "");
    EXPECT_EQ(DescriptorsOf(Stranger.SlavePath()), 1);
    EXPECT_FALSE(WeLock(Stranger.SlavePath()));

    // The same adapter in another USB port: its serial number tells.
    PtyPair Again;
    testing::UsbRecord Replugged = Adapter;
    Replugged.Place = "1-4";
    Devices.AddUsbTty(fs::path(Again.SlavePath()).filename(), Replugged);
    PointLink(Again.SlavePath());
    ASSERT_TRUE(Back());
    EXPECT_EQ(Again.Read(8), "start-up");
    EXPECT_EQ(Stranger.Read(1, 50ms), "");
}

// A pseudo-terminal named by its own node: once its other side has gone, the
// next terminal that gets its number is another program's and gets nothing.
TEST(BarePty, IsNotReopenedWhenItsNumberIsReused) {
    auto First = std::make_unique<PtyPair>();
    const std::string Path = First->SlavePath();
    ComEnvironment Ports{{1, Path}};
    TFPGACOMBase Link;
    ReturnRecorder Recorder{Link};
    ASSERT_TRUE(Link.Open(1));
    First->CloseMaster();
    ASSERT_TRUE(Tick(Link, [&] { return Link.Status().State != ELineState::Ready; }));
    EXPECT_EQ(Link.Status().State, ELineState::Lost);
    EXPECT_NE(testing::Said(Link.Status().Reason).find(Path), std::string::npos)
        << testing::Said(Link.Status().Reason);
    First.reset();

    // The lowest free number goes to the next terminal; other programs on
    // the machine may take it first.
    std::vector<std::unique_ptr<PtyPair>> Others;
    while (Others.size() < 16 && (Others.empty() || Others.back()->SlavePath() != Path))
        Others.push_back(std::make_unique<PtyPair>());
    if (Others.back()->SlavePath() != Path)
        GTEST_SKIP() << "another program took " << Path << " first";
    PtyPair& Reused = *Others.back();

    EXPECT_FALSE(Tick(Link, [&] { return Link.Status().State != ELineState::Lost; }));
    Link.Send("stranger");
    EXPECT_EQ(Reused.Read(1, 50ms), "");
    EXPECT_EQ(DescriptorsOf(Path), 1);
}

} // namespace
} // namespace tonvale
