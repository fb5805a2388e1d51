// The serial port module on real pseudo-terminals, and on the recording
// backend where only it can show a write boundary or a driver's failure.

#include "device/simple232.h"
#include "support/fake_device_tree.h"
#include "support/port_said.h"
#include "support/pty_pair.h"
#include "support/recording_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using testing::ComEnvironment;
using testing::PtyPair;
using testing::RecordingBackend;

ByteString EveryByteValue() {
    ByteString Bytes;
    for (int Value = 0; Value <= 0xFF; ++Value)
        Bytes.push_back(static_cast<char>(Value));
    return Bytes;
}

ByteString Pattern(std::size_t Size) {
    ByteString Bytes(Size, '\0');
    for (std::size_t I = 0; I < Size; ++I)
        Bytes[I] = static_cast<char>((I * 7 + I / 256) & 0xFF);
    return Bytes;
}

// Runs the thread's event loop, as the window would, until Done or Timeout.
bool RunEventLoopUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Done()) {
        if (Clock.elapsed() > Timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void RunEventLoopFor(std::chrono::milliseconds Time) {
    RunEventLoopUntil([] { return false; }, Time);
}

// Reads from the port until Count bytes have come or Timeout has passed.
ByteString ReadFromPort(std::size_t Count, std::chrono::milliseconds Timeout = 2000ms) {
    ByteString All;
    const auto Deadline = std::chrono::steady_clock::now() + Timeout;
    while (All.size() < Count && std::chrono::steady_clock::now() < Deadline) {
        ByteString Data;
        if (ReadComPort(Data))
            All += Data;
        else
            std::this_thread::sleep_for(2ms);
    }
    return All;
}

std::int32_t Waiting() {
    std::int32_t Count = -1;
    ComBytesWaiting(Count);
    return Count;
}

// Every test leaves the one port of the process closed, and no COMn of any
// test names a real device of the machine.
class SerialPort : public ::testing::Test {
protected:
    void TearDown() override { CloseComPort(); }

    ComEnvironment Ports;
};

// ---- Module routines on pseudo-terminals --------------------------------

class PortOnPty : public SerialPort {
protected:
    PortOnPty() {
        Ports.Point(1, Line1.SlavePath());
        Ports.Point(2, Line2.SlavePath());
    }

    PtyPair Line1;
    PtyPair Line2;
};

TEST_F(PortOnPty, OpenWhileOpenIsRefusedAndTheOpenPortKeepsAllTraffic) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    EXPECT_FALSE(OpenComPort(2));
    EXPECT_FALSE(OpenComPort(1));

    EXPECT_TRUE(WriteComPort("abc"));
    EXPECT_EQ(Line1.Read(3), "abc");
    EXPECT_EQ(Line2.Read(1, 50ms), "");
    ASSERT_TRUE(Line1.Write("xyz"));
    EXPECT_EQ(ReadFromPort(3), "xyz");
}

TEST_F(PortOnPty, CloseLetsTheNextPortOpen) {
    ASSERT_TRUE(OpenComPort(1));
    EXPECT_TRUE(CloseComPort());
    EXPECT_FALSE(CloseComPort());
    ASSERT_TRUE(OpenComPort(2));
    ASSERT_TRUE(ConfigureComPort(115200));
    EXPECT_TRUE(WriteComPort("2"));
    EXPECT_EQ(Line2.Read(1), "2");
}

TEST_F(PortOnPty, ReadWithNothingQueuedGivesFalseAndNoData) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    ByteString Data = "stale";
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_EQ(Data, "");
    std::int32_t Count = -1;
    EXPECT_TRUE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
}

TEST_F(PortOnPty, ComBytesWaitingCountsWhatThePeerSent) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    ASSERT_TRUE(Line1.Write("12345"));
    EXPECT_TRUE(RunEventLoopUntil([] { return Waiting() == 5; }, 2000ms));
    ByteString Data;
    EXPECT_TRUE(ReadComPort(Data));
    EXPECT_EQ(Data, "12345");
    EXPECT_EQ(Waiting(), 0);
}

TEST_F(PortOnPty, EmptyWriteSucceedsAndPutsNothingOnTheLine) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    EXPECT_TRUE(WriteComPort(""));
    EXPECT_EQ(Line1.Read(1, 50ms), "");
}

enum class Direction { ToPeer, FromPeer };

class EveryByte : public PortOnPty, public ::testing::WithParamInterface<Direction> {};

// Twice over, forwards then backwards, so that every control character
// (XON, XOFF, CR, LF, EOF, interrupt, erase...) meets different neighbours.
TEST_P(EveryByte, CrossesTheLineUnchanged) {
    const ByteString Forwards = EveryByteValue();
    const ByteString Payload = Forwards + ByteString(Forwards.rbegin(), Forwards.rend());
    TSimple232 Port;
    ASSERT_TRUE(Port.Open(1, 115200));
    if (GetParam() == Direction::ToPeer) {
        EXPECT_TRUE(WriteComPort(Payload));
        EXPECT_EQ(Line1.Read(Payload.size()), Payload);
        EXPECT_EQ(Line1.Read(1, 50ms), "") << "the line added bytes";
    } else {
        ASSERT_TRUE(Line1.Write(Payload));
        EXPECT_EQ(ReadFromPort(Payload.size()), Payload);
        EXPECT_EQ(ReadFromPort(1, 50ms), "") << "the line added bytes";
        EXPECT_EQ(Line1.Read(1, 50ms), "") << "the port echoed";
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, EveryByte,
                         ::testing::Values(Direction::ToPeer, Direction::FromPeer),
                         [](const auto& Info) {
                             return std::string(Info.param == Direction::ToPeer ? "ToPeer"
                                                                                : "FromPeer");
                         });

// More than the 65,536-byte transfer buffer: all of it goes out, in order.
TEST_F(PortOnPty, WriteLongerThanTheTransferBufferWritesAllOfIt) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    const ByteString Data = Pattern(200000);
    ByteString Received;
    std::thread Peer([&] { Received = Line1.Read(Data.size(), 10000ms); });
    EXPECT_TRUE(WriteComPort(Data));
    Peer.join();
    EXPECT_EQ(Received.size(), Data.size());
    EXPECT_TRUE(Received == Data);
}

// ---- Settings -----------------------------------------------------------

struct BaudCase {
    std::int32_t Baud;
    bool Applies;
    speed_t Speed; // on the line afterwards
};

class LineSpeed : public PortOnPty, public ::testing::WithParamInterface<BaudCase> {};

// A rate the driver cannot take fails and leaves the line as it was.
TEST_P(LineSpeed, ConfigureAppliesStandardRatesOnly) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(9600));
    EXPECT_EQ(ConfigureComPort(GetParam().Baud).Ok(), GetParam().Applies);
    const termios Line = Line1.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&Line), GetParam().Speed);
    EXPECT_EQ(cfgetispeed(&Line), GetParam().Speed);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, LineSpeed,
    ::testing::Values(BaudCase{115200, true, B115200}, BaudCase{300, true, B300},
                      BaudCase{4000000, true, B4000000}, BaudCase{9600, true, B9600},
                      BaudCase{12345, false, B9600}, BaudCase{0, false, B9600},
                      BaudCase{-115200, false, B9600}),
    [](const auto& Info) {
        const std::int32_t Baud = Info.param.Baud;
        return (Baud < 0 ? "BaudMinus" : "Baud") + std::to_string(Baud < 0 ? -Baud : Baud);
    });

TEST_F(PortOnPty, OpenWhileOpenAppliesNoSettings) {
    TSimple232 Port;
    ASSERT_TRUE(Port.Open(1, 115200));
    const termios Before2 = Line2.SlaveSettings();
    EXPECT_FALSE(Port.Open(2, 9600));
    EXPECT_FALSE(Port.Open(1, 9600));
    const termios After1 = Line1.SlaveSettings();
    const termios After2 = Line2.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&After1), B115200);
    EXPECT_EQ(cfgetospeed(&After2), cfgetospeed(&Before2));
    EXPECT_EQ(After2.c_lflag, Before2.c_lflag);
}

// /dev/null would take every byte and deliver none: a device that is no
// terminal is no port.
TEST_F(SerialPort, OpenRefusesADeviceThatIsNoTerminal) {
    Ports.Point(4, "/dev/null");
    TSimple232 Port;
    EXPECT_FALSE(Port.Open(4, 115200));
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_FALSE(WriteComPort("lost"));
}

// ---- No port open -------------------------------------------------------

struct ClosedCase {
    const char* Routine;
    std::function<bool()> Call;
};

class NoPortOpen : public SerialPort, public ::testing::WithParamInterface<ClosedCase> {
protected:
    RecordingBackend Backend;
};

TEST_P(NoPortOpen, RoutinesReturnFalseAndTouchNoPort) {
    EXPECT_FALSE(GetParam().Call());
    EXPECT_TRUE(Backend.Writes.empty());
    EXPECT_TRUE(Backend.SettingsWritten.empty());
    EXPECT_TRUE(Backend.ReadsAsked.empty());
    EXPECT_EQ(Backend.Closes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, NoPortOpen,
    ::testing::Values(ClosedCase{"WriteComPort", [] { return WriteComPort("x"); }},
                      ClosedCase{"WriteComPortEmpty", [] { return WriteComPort(""); }},
                      ClosedCase{"ConfigureComPort", [] { return ConfigureComPort(115200).Ok(); }},
                      ClosedCase{"CloseComPort", [] { return CloseComPort(); }},
                      ClosedCase{"Close", [] { return TSimple232().Close(); }},
                      ClosedCase{"IsOpen", [] { return TSimple232().IsOpen(); }},
                      ClosedCase{"ComBytesWaiting",
                                 [] {
                                     std::int32_t Count = 7;
                                     const bool Result = ComBytesWaiting(Count);
                                     EXPECT_EQ(Count, 0);
                                     return Result;
                                 }},
                      ClosedCase{"ReadComPort",
                                 [] {
                                     ByteString Data = "stale";
                                     const bool Result = ReadComPort(Data);
                                     EXPECT_EQ(Data, "");
                                     return Result;
                                 }},
                      ClosedCase{"Send",
                                 [] {
                                     TSimple232().Send("x");
                                     return false;
                                 }}),
    [](const auto& Info) { return std::string(Info.param.Routine); });

// ---- ListComPorts -------------------------------------------------------

struct ListCase {
    std::vector<int> Openable;
    std::string Expected;
};

class ListPorts : public SerialPort, public ::testing::WithParamInterface<ListCase> {
protected:
    std::array<PtyPair, 9> Lines;
};

TEST_P(ListPorts, ListsThePortsThatOpen) {
    for (const int N : GetParam().Openable)
        Ports.Point(N, Lines[N - 1].SlavePath());
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, GetParam().Expected);
    EXPECT_FALSE(TSimple232().IsOpen()) << "a probe left its port open";
}

INSTANTIATE_TEST_SUITE_P(Ports, ListPorts,
                         ::testing::Values(ListCase{{2, 5}, "2,5"}, ListCase{{3}, "3"},
                                           ListCase{{}, ""}, ListCase{{9, 1}, "1,9"},
                                           ListCase{{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                                    "1,2,3,4,5,6,7,8,9"}),
                         [](const auto& Info) {
                             std::string Name = "Com";
                             for (const int N : Info.param.Openable)
                                 Name += std::to_string(N);
                             return Info.param.Openable.empty() ? std::string("None") : Name;
                         });

TEST_F(SerialPort, ListLeavesOutAPortWhoseVariableIsEmpty) {
    PtyPair Line;
    Ports.Point(2, Line.SlavePath());
    Ports.Point(3, "");
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "2");
}

// Above COM9 a listing probes only the ports that the system names: here a
// variable names COM12 (a line) and COM255 (nothing there), and every other
// one is empty. The port found opens by its number as any other does.
TEST_F(SerialPort, ListTakesTheHigherPortsThatTheSystemNames) {
    PtyPair Line;
    PtyPair Twelve;
    Ports.Point(2, Line.SlavePath());
    Ports.Point(12, Twelve.SlavePath());
    Ports.Point(255, testing::NoDevicePath);
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "2,12");
    EXPECT_EQ(ComListError().Fault, platform::PortFault::Missing) << testing::Said(ComListError());
    ASSERT_TRUE(OpenComPort(12));
    EXPECT_TRUE(WriteComPort("twelve"));
    EXPECT_EQ(Twelve.Read(6), "twelve");
}

// On Linux the system names the ports above COM9 by the variables set and
// by the devices beyond the ninth, as a port name resolves: a variable
// comes first, and an empty one names nothing.
TEST(HigherPortNames, AreTheVariablesSetAndTheDevicesBeyondTheNinth) {
    testing::FakeDeviceTree Devices;
    for (int N = 0; N < 11; ++N)
        Devices.Add("ttyUSB" + std::to_string(N));
    const std::map<std::string, std::string> Environment{{"TONVALE_COM10", ""},
                                                         {"TONVALE_COM40", "/dev/pts/7"},
                                                         {"TONVALE_COM41", ""},
                                                         {"TONVALE_COM3", "/dev/pts/8"}};
    const auto Lookup = [&](const std::string& Name) -> std::optional<std::string> {
        const auto Found = Environment.find(Name);
        return Found == Environment.end() ? std::nullopt : std::optional(Found->second);
    };
    EXPECT_EQ(platform::posix::NamedHighPorts(Lookup, Devices.Tree()),
              (std::vector<std::uint8_t>{11, 40}));
}

TEST_F(SerialPort, ListProbesTheHigherPortsInOrderOnceEach) {
    struct NamingBackend : RecordingBackend {
        std::vector<std::uint8_t> PresentHighPorts() override { return {200, 12, 3, 12}; }
    } Backend;
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "1,2,3,4,5,6,7,8,9,12,200");
    EXPECT_EQ(std::vector<std::string>(Backend.Opened.begin() + 9, Backend.Opened.end()),
              (std::vector<std::string>{"COM12", "COM200"}));
    EXPECT_EQ(Backend.Closes, 11);
}

// The device of a port as the dialog shows it: the path, then what the
// backend knows of it, and nothing for a port that names no device.
TEST_F(SerialPort, ComPortDeviceGivesThePathAndTheDescription) {
    PtyPair Line;
    Ports.Point(2, Line.SlavePath());
    Ports.Point(3, "");
    EXPECT_EQ(ComPortDevice(2), Line.SlavePath()); // a pseudo-terminal is not described
    EXPECT_EQ(ComPortDevice(3), "");

    struct DescribingBackend : RecordingBackend {
        std::string DescribeDevice(const std::string& Device) override {
            return Device == "COM4" ? "FT232R USB UART A50285BI" : "";
        }
    } Backend;
    EXPECT_EQ(ComPortDevice(4), "COM4  FT232R USB UART A50285BI");
    EXPECT_EQ(ComPortDevice(5), "COM5");
}

TEST_F(PortOnPty, ListWhileAPortIsOpenIsEmptyAndTheOpenPortStaysOpen) {
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, "");
    EXPECT_TRUE(WriteComPort("after"));
    EXPECT_EQ(Line1.Read(5), "after");
}

TEST_F(SerialPort, ListProbesComOneToNineInOrderWithoutSettings) {
    RecordingBackend Backend;
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "1,2,3,4,5,6,7,8,9");
    EXPECT_EQ(Backend.Opened, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5",
                                                        "COM6", "COM7", "COM8", "COM9"}));
    EXPECT_EQ(Backend.Closes, 9);
    EXPECT_TRUE(Backend.SettingsWritten.empty());
}

// ---- A peer that vanishes -----------------------------------------------

TEST_F(PortOnPty, VanishedPeerFailsIoButThePortCountsOpenUntilClosed) {
    TSimple232 Port;
    ASSERT_TRUE(Port.Open(1, 115200));
    ASSERT_TRUE(Line1.Write("unread"));
    Line1.CloseMaster();

    EXPECT_FALSE(WriteComPort("lost"));
    EXPECT_FALSE(WriteComPort(""));
    std::int32_t Count = 7;
    EXPECT_FALSE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
    ByteString Data;
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_EQ(Data, "");
    Port.Send("dropped");
    // The polls keep running on the dead line, at their pace: its hang-up
    // does not spin the event loop.
    int Ticks = 0;
    Port.OnTick([&] { ++Ticks; });
    RunEventLoopFor(100ms);
    EXPECT_LE(Ticks, 10);
    EXPECT_TRUE(Port.IsOpen());
    EXPECT_TRUE(Port.Close());
    EXPECT_FALSE(Port.IsOpen());
}

// ---- TSimple232 ---------------------------------------------------------

enum class Destroyed { Opener, Other };

class TwoPortObjects : public PortOnPty, public ::testing::WithParamInterface<Destroyed> {};

// One port per process: both objects see it, and either one's end closes it.
TEST_P(TwoPortObjects, ShareThePortAndEitherDestructorClosesIt) {
    auto Opener = std::make_unique<TSimple232>();
    auto Other = std::make_unique<TSimple232>();
    ASSERT_TRUE(Opener->Open(1, 115200));
    EXPECT_TRUE(Other->IsOpen());
    EXPECT_FALSE(Other->Open(2, 115200));
    Other->Send("via other");
    EXPECT_EQ(Line1.Read(9), "via other");

    TSimple232& Survivor = GetParam() == Destroyed::Opener ? *Other : *Opener;
    (GetParam() == Destroyed::Opener ? Opener : Other).reset();
    EXPECT_FALSE(Survivor.IsOpen());
    EXPECT_FALSE(Survivor.Close());
    EXPECT_TRUE(Survivor.Open(2, 115200));
}

INSTANTIATE_TEST_SUITE_P(Either, TwoPortObjects,
                         ::testing::Values(Destroyed::Opener, Destroyed::Other),
                         [](const auto& Info) {
                             return std::string(Info.param == Destroyed::Opener ? "DestroyOpener"
                                                                                : "DestroyOther");
                         });

TEST_F(PortOnPty, PollDrainsAndDropsWhatThePeerSends) {
    TSimple232 Port;
    ASSERT_TRUE(Port.Open(1, 115200));
    const ByteString Sent = Pattern(3000);
    ASSERT_TRUE(Line1.Write(Sent));
    EXPECT_TRUE(RunEventLoopUntil([] { return Waiting() == 0; }, 2000ms));
    RunEventLoopFor(60ms);
    EXPECT_EQ(Waiting(), 0);
    ByteString Data;
    EXPECT_FALSE(ReadComPort(Data)) << "the poll left bytes behind";
}

TEST_F(PortOnPty, PollHandsEveryByteToTheHandlerInOrder) {
    TSimple232 Port;
    ByteString Received;
    int EmptyCalls = 0;
    Port.OnReceive([&](TSimple232& Sender, const ByteString& Data) {
        EXPECT_EQ(&Sender, &Port);
        EmptyCalls += Data.empty();
        Received += Data;
    });
    // The poll serves the process's port, whoever opened it.
    ASSERT_TRUE(OpenComPort(1));
    ASSERT_TRUE(ConfigureComPort(115200));
    const ByteString Sent = Pattern(3000);
    ASSERT_TRUE(Line1.Write(Sent));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Received.size() >= Sent.size(); }, 2000ms));
    EXPECT_TRUE(Received == Sent);
    EXPECT_EQ(EmptyCalls, 0);
}

// Bytes from the board are drained as they come, not at the next tick of a
// poll: every drain of the open port follows bytes from the line (a poll
// drains an idle line too, between the sends), and every byte is drained.
// Said by the order of events alone, so a busy machine cannot change it.
TEST_F(PortOnPty, WhatThePeerSendsIsDrainedAsItComes) {
    TSimple232 Port;
    std::size_t Received = 0;
    Port.OnReceive([&](TSimple232&, const ByteString& Data) { Received += Data.size(); });
    int Drains = 0;
    int IdleDrains = 0;
    std::size_t AtLastDrain = 0;
    Port.OnTick([&] {
        ++Drains;
        IdleDrains += Received == AtLastDrain;
        AtLastDrain = Received;
    });
    ASSERT_TRUE(Port.Open(1, 115200));
    const ByteString Sent = Pattern(1000);
    for (std::size_t Round = 1; Round <= 10; ++Round) {
        SCOPED_TRACE(::testing::Message() << "send " << Round);
        ASSERT_TRUE(Line1.Write(Sent));
        ASSERT_TRUE(RunEventLoopUntil([&] { return Received == Round * Sent.size(); }, 10000ms));
        EXPECT_EQ(Waiting(), 0);
        // The line stays idle for longer than a poll's interval.
        RunEventLoopFor(std::chrono::milliseconds(20 + 7 * Round % 23));
    }
    EXPECT_EQ(IdleDrains, 0) << "of " << Drains << " drains: the port was polled";
    EXPECT_GE(Drains, 10);
}

TEST_F(SerialPort, PollWithNoPortOpenDoesNothing) {
    RecordingBackend Backend;
    Backend.Incoming = "never read";
    TSimple232 Port;
    Port.OnReceive([](TSimple232&, const ByteString&) { ADD_FAILURE() << "no port is open"; });
    RunEventLoopFor(60ms);
    EXPECT_TRUE(Backend.ReadsAsked.empty());
}

// ---- Driver behaviour that only the recording backend can show ----------

class PortOnRecorder : public SerialPort {
protected:
    void SetUp() override { ASSERT_TRUE(OpenComPort(3)); }
    RecordingBackend Backend;
};

TEST_F(PortOnRecorder, EmptyWriteIsOnePlatformWriteOfNoBytes) {
    EXPECT_TRUE(WriteComPort(""));
    EXPECT_EQ(Backend.Writes, std::vector<ByteString>{""});
}

TEST_F(PortOnRecorder, EveryWriteIsOnePlatformWriteWhateverItsLength) {
    const ByteString Long = Pattern(70000);
    EXPECT_TRUE(WriteComPort(ByteString("\x1B\x00", 2)));
    EXPECT_TRUE(WriteComPort(Long));
    ASSERT_EQ(Backend.Writes.size(), 2u);
    EXPECT_EQ(Backend.Writes[0], ByteString("\x1B\x00", 2));
    EXPECT_TRUE(Backend.Writes[1] == Long);
}

TEST_F(PortOnRecorder, FailedOrShortWriteReturnsFalseAndIsNotRepeated) {
    Backend.WriteLimit = 2;
    EXPECT_FALSE(WriteComPort("abcd"));
    Backend.WriteLimit = 4;
    Backend.FailWrites = true;
    EXPECT_FALSE(WriteComPort("efgh"));
    EXPECT_EQ(Backend.Writes, (std::vector<ByteString>{"abcd", "efgh"}));
}

// Each failure carries its own reason: a write cut short says so, not what
// the settings' failure before it said.
TEST_F(PortOnRecorder, AFailureCarriesItsOwnReason) {
    Backend.FailSettings = true;
    const TComResult Settings = ConfigureComPort(115200);
    EXPECT_FALSE(Settings);
    EXPECT_EQ(testing::Said(Settings.Error()), "Invalid argument");
    Backend.FailSettings = false;
    Backend.WriteLimit = 2;
    std::size_t Written = 0;
    const TComResult Cut = WriteComPort("abcd", Written);
    EXPECT_FALSE(Cut);
    EXPECT_EQ(Written, 2u);
    EXPECT_EQ(testing::Said(Cut.Error()), "the line took only part of the data");
    Backend.WriteLimit = 4;
    Backend.FailWrites = true;
    const TComResult Failed = WriteComPort("efgh", Written);
    EXPECT_EQ(Failed.Error().Fault, platform::PortFault::Stalled);
    EXPECT_EQ(testing::Said(Failed.Error()), "write failed");
}

TEST_F(PortOnRecorder, SendDropsTheResultOfAFailedWrite) {
    Backend.FailWrites = true;
    TSimple232 Port;
    Port.Send("lost");
    EXPECT_EQ(Backend.Writes, std::vector<ByteString>{"lost"});
}

TEST_F(PortOnRecorder, ConfigureWritesTheLineAndZeroesTheSpecialCharacters) {
    EXPECT_TRUE(ConfigureComPort(57600));
    ASSERT_EQ(Backend.SettingsWritten.size(), 1u);
    const platform::LineSettings& Line = Backend.SettingsWritten[0];
    EXPECT_EQ(Line.BaudRate, 57600);
    EXPECT_EQ(Line.ByteSize, 8);
    EXPECT_EQ(Line.Parity, platform::NoParity);
    EXPECT_EQ(Line.StopBits, platform::OneStopBit);
    EXPECT_EQ(ByteString({Line.XonChar, Line.XoffChar, Line.ErrorChar, Line.EofChar, Line.EvtChar}),
              ByteString(5, '\0'));
}

TEST_F(PortOnRecorder, ConfigureFailsWhenTheSettingsCannotBeRead) {
    Backend.FailSettings = true;
    EXPECT_FALSE(ConfigureComPort(115200));
}

TEST_F(PortOnRecorder, QueryFailureGivesNoCountAndNoRead) {
    Backend.Incoming = "abc";
    Backend.FailQuery = true;
    std::int32_t Count = 7;
    EXPECT_FALSE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
    ByteString Data = "stale";
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_EQ(Data, "");
    EXPECT_TRUE(Backend.ReadsAsked.empty());
}

TEST_F(PortOnRecorder, ShortOrFailedReadLosesWhatItRead) {
    Backend.Incoming = "abcdef";
    Backend.ReadLimit = 2;
    ByteString Data = "stale";
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_EQ(Data, "");
    EXPECT_EQ(Backend.Incoming, "cdef");
    Backend.ReadLimit = 100;
    Backend.FailReads = true;
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_EQ(Data, "");
    EXPECT_EQ(Backend.ReadsAsked, (std::vector<std::size_t>{6, 4}));
}

// At most the transfer buffer per read; the rest stays for the next poll.
TEST_F(PortOnRecorder, ReadTakesAtMostTheTransferBufferAndLeavesTheRest) {
    const ByteString Sent = Pattern(100000);
    Backend.Incoming = Sent;
    ByteString First;
    ByteString Second;
    EXPECT_TRUE(ReadComPort(First));
    EXPECT_EQ(First.size(), 65536u);
    EXPECT_TRUE(ReadComPort(Second));
    EXPECT_TRUE(First + Second == Sent);
    EXPECT_FALSE(ReadComPort(Second));
}

TEST_F(PortOnRecorder, FailedCloseStillLeavesNoPortOpen) {
    Backend.FailClose = true;
    EXPECT_FALSE(CloseComPort());
    EXPECT_FALSE(TSimple232().IsOpen());
    EXPECT_FALSE(CloseComPort());
    EXPECT_EQ(Backend.Closes, 1);
}

TEST_F(PortOnRecorder, OpenWhileOpenAsksTheSystemForNothing) {
    TSimple232 Port;
    EXPECT_FALSE(Port.Open(4, 115200));
    EXPECT_EQ(Backend.Opened, std::vector<std::string>{"COM3"});
    EXPECT_TRUE(Backend.SettingsWritten.empty());
}

// A reopen goes to the device of the last port opened, not to whatever a
// listing probed since.
TEST_F(SerialPort, AListingLeavesTheDeviceThatAReopenGoesTo) {
    RecordingBackend Backend;
    TSimple232 Port;
    ASSERT_TRUE(Port.Open(3, 115200));
    ASSERT_TRUE(Port.Close());
    std::string List;
    ListComPorts(List);
    EXPECT_EQ(List, "1,2,3,4,5,6,7,8,9");
    ASSERT_TRUE(Port.Reopen());
    EXPECT_EQ(Backend.Opened.back(), "COM3");
}

TEST_F(SerialPort, FailedOpenLeavesNoPortOpen) {
    RecordingBackend Backend;
    Backend.FailOpen = true;
    TSimple232 Port;
    EXPECT_FALSE(Port.Open(1, 115200));
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_TRUE(Backend.SettingsWritten.empty());
}

// A device that does not hold the line settings (a console, a terminal of
// another kind) is closed again before a byte reaches it, at the first open
// and at a reopen alike.
TEST_F(SerialPort, OpenWithFailingSettingsClosesBeforeAnyByte) {
    RecordingBackend Backend;
    Backend.FailSettings = true;
    TSimple232 Port;
    const TComResult First = Port.Open(1, 115200);
    EXPECT_FALSE(First);
    EXPECT_EQ(testing::Said(First.Error()),
              "its line settings could not be applied: Invalid argument");
    EXPECT_FALSE(Port.IsOpen());
    Port.Send("lost");
    EXPECT_FALSE(Port.Reopen());
    EXPECT_FALSE(Port.IsOpen());
    EXPECT_TRUE(Backend.Writes.empty());
}

struct NameCase {
    std::uint8_t Port;
    const char* Name;
};

class ComPortNames : public SerialPort, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ComPortNames, PortNumberBecomesComAndTheDecimalNumber) {
    RecordingBackend Backend;
    ASSERT_TRUE(OpenComPort(GetParam().Port));
    EXPECT_EQ(Backend.Opened, std::vector<std::string>{GetParam().Name});
}

INSTANTIATE_TEST_SUITE_P(Numbers, ComPortNames,
                         ::testing::Values(NameCase{0, "COM0"}, NameCase{3, "COM3"},
                                           NameCase{10, "COM10"}, NameCase{255, "COM255"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace tonvale
