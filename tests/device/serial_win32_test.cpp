// The Win32 backend and the port routines over it, on a real line: two COM
// ports joined by a null-modem link. The environment names them, so that no
// test ever opens a port of the machine by chance:
//   TONVALE_TEST_PORT=COM1  the port under test
//   TONVALE_TEST_PEER=COM2  the other end of its line, played by the test
//   TONVALE_TEST_ABSENT=COM3  a port that names no device
//   TONVALE_TEST_UNLISTED=COM255  a port that the system does not even list
//   TONVALE_TEST_LIST=1,2   what ListComPorts finds, when COM1 to COM9 are
//                           all mapped to known devices
//   TONVALE_TEST_HANGUP=COM10  a line whose far end hangs up once it has
//                           received one byte, as a pulled adapter
//   TONVALE_TEST_NOT_A_PORT=COM4  a device that opens but is no serial port
// scripts/windows runs this under Wine with COM1 and COM2 on the two ends of
// a pseudo-terminal relay.

#include "device/platform/serial_platform.h"
#include "device/platform/win32/setupapi_ports.h"
#include "device/simple232.h"
#include "support/byte_text.h"
#include "support/elapsed.h"
#include "support/port_said.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace tonvale {
namespace {

using namespace std::chrono_literals;
using platform::InvalidPortHandle;
using platform::PortFault;
using platform::PortHandle;
using platform::SystemBackend;
using testing::Pattern;
using testing::Since;
using Clock = std::chrono::steady_clock;

std::optional<std::string> Environment(const char* Name) {
    const char* Value = std::getenv(Name);
    return Value != nullptr && *Value != '\0' ? std::optional<std::string>(Value) : std::nullopt;
}

// The number of "COM7".
std::uint8_t PortNumber(const std::string& Name) {
    return static_cast<std::uint8_t>(std::stoi(Name.substr(3)));
}

bool UnderWine() {
    const HMODULE Ntdll = ::GetModuleHandleA("ntdll.dll");
    return Ntdll != nullptr && ::GetProcAddress(Ntdll, "wine_get_version") != nullptr;
}

TEST(Win32PortNames, ComNamesGoThroughTheDeviceNamespace) {
    auto& Backend = SystemBackend();
    EXPECT_EQ(Backend.ResolvePort("COM1"), std::optional<std::string>(R"(\\.\COM1)"));
    EXPECT_EQ(Backend.ResolvePort("COM12"), std::optional<std::string>(R"(\\.\COM12)"));
    EXPECT_EQ(Backend.ResolvePort("COM255"), std::optional<std::string>(R"(\\.\COM255)"));
    // Any case, as Windows takes port names; the device path is the usual spelling.
    EXPECT_EQ(Backend.ResolvePort("com7"), std::optional<std::string>(R"(\\.\COM7)"));
    for (const char* Name : {"COM", "COM0", "COM01", "COM1x", "LPT1", "COM1234", "COM256"})
        EXPECT_EQ(Backend.ResolvePort(Name), std::nullopt) << Name;
}

// The peer end of the line, read and written through the backend itself.
class Peer {
public:
    explicit Peer(const std::string& Name) : FHandle(SystemBackend().OpenPort(Name)) {
        platform::LineSettings Settings;
        Settings.BaudRate = 115200;
        if (FHandle != InvalidPortHandle)
            SystemBackend().SetLineSettings(FHandle, Settings);
    }
    ~Peer() {
        if (FHandle != InvalidPortHandle)
            SystemBackend().ClosePort(FHandle);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool IsOpen() const { return FHandle != InvalidPortHandle; }

    // Reads until Count bytes have come or the line has been quiet for Quiet.
    ByteString Read(std::size_t Count, std::chrono::milliseconds Quiet = 1000ms) {
        ByteString Got;
        auto LastByte = Clock::now();
        while (Got.size() < Count && Since(LastByte) < Quiet) {
            std::size_t Waiting = 0;
            if (!SystemBackend().QueryInput(FHandle, Waiting))
                break;
            if (Waiting == 0) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            ByteString Chunk(Waiting, '\0');
            std::size_t Read = 0;
            SystemBackend().ReadPort(FHandle, Chunk.data(), Chunk.size(), Read);
            Got.append(Chunk, 0, Read);
            LastByte = Clock::now();
        }
        return Got;
    }

    // Everything that piled up while the peer did not read.
    ByteString Drain() { return Read(static_cast<std::size_t>(-1), 300ms); }

    bool Write(const ByteString& Bytes) {
        std::size_t Written = 0;
        return SystemBackend().WritePort(FHandle, Bytes.data(), Bytes.size(), Written) &&
               Written == Bytes.size();
    }

private:
    PortHandle FHandle;
};

// The port under test opened through the module routines at the program's
// settings, its peer open and both directions empty.
class Win32Line : public ::testing::Test {
protected:
    void SetUp() override {
        const auto PortName = Environment("TONVALE_TEST_PORT");
        const auto PeerName = Environment("TONVALE_TEST_PEER");
        if (!PortName || !PeerName)
            GTEST_SKIP() << "TONVALE_TEST_PORT and TONVALE_TEST_PEER name no null-modem pair";
        FPort = PortNumber(*PortName);
        FPeer.emplace(*PeerName);
        ASSERT_TRUE(FPeer->IsOpen()) << testing::Said(SystemBackend().LastError());
        const TComResult Opened = OpenComPort(FPort);
        ASSERT_TRUE(Opened) << testing::Said(Opened.Error());
        const TComResult Configured = ConfigureComPort(115200);
        ASSERT_TRUE(Configured) << testing::Said(Configured.Error());
        FPeer->Drain();
        ByteString Stale;
        ReadComPort(Stale);
    }
    void TearDown() override { CloseComPort(); }

    std::uint8_t FPort = 0;
    std::optional<Peer> FPeer;
};

TEST_F(Win32Line, OpensAt115200EightNoneOneAndReadsTheSettingsBack) {
    // The settings as the driver now holds them, straight from the system.
    CloseComPort();
    const PortHandle Port = SystemBackend().OpenPort("COM" + std::to_string(FPort));
    ASSERT_NE(Port, InvalidPortHandle);
    platform::LineSettings Wanted;
    Wanted.BaudRate = 115200;
    ASSERT_TRUE(SystemBackend().SetLineSettings(Port, Wanted));
    DCB Line{};
    Line.DCBlength = sizeof(Line);
    ASSERT_TRUE(::GetCommState(reinterpret_cast<HANDLE>(Port), &Line));
    EXPECT_EQ(Line.BaudRate, 115200u);
    EXPECT_EQ(Line.ByteSize, 8);
    EXPECT_EQ(Line.Parity, NOPARITY);
    EXPECT_EQ(Line.StopBits, ONESTOPBIT);
    EXPECT_TRUE(Line.fBinary);
    EXPECT_FALSE(Line.fOutxCtsFlow);
    EXPECT_FALSE(Line.fOutxDsrFlow);
    EXPECT_FALSE(Line.fOutX);
    EXPECT_FALSE(Line.fInX);
    platform::LineSettings Read;
    ASSERT_TRUE(SystemBackend().GetLineSettings(Port, Read));
    EXPECT_EQ(Read.BaudRate, 115200);
    EXPECT_EQ(Read.ByteSize, 8);
    EXPECT_EQ(Read.Parity, platform::NoParity);
    EXPECT_EQ(Read.StopBits, platform::OneStopBit);
    EXPECT_EQ(Read.XonChar, 0);
    EXPECT_EQ(Read.XoffChar, 0);
    EXPECT_EQ(Read.EofChar, 0);
    EXPECT_TRUE(SystemBackend().ClosePort(Port));
}

// Every byte value, the frame markers and the characters that a cooked line
// would act on (XON, XOFF, CR, LF, EOF, DEL) arrive unchanged and in order.
TEST_F(Win32Line, AWriteArrivesByteForByte) {
    ByteString Data;
    for (int Round = 0; Round < 8; ++Round)
        for (int Value = 0; Value < 256; ++Value)
            Data += static_cast<char>(Value);
    Data += ByteString("\x1B\x00\x1B\x1B\x11\x13\r\n\x1A\x7F\x1B\x01", 12);
    EXPECT_TRUE(WriteComPort(Data));
    EXPECT_TRUE(FPeer->Read(Data.size()) == Data);
}

TEST_F(Win32Line, AnEmptyWriteSucceedsAndSendsNothing) {
    EXPECT_TRUE(WriteComPort(ByteString()));
    EXPECT_TRUE(WriteComPort("x"));
    EXPECT_EQ(FPeer->Read(2, 300ms), "x");
}

TEST_F(Win32Line, CountsTheInputAndReadsItAll) {
    const ByteString Incoming = Pattern(300);
    ASSERT_TRUE(FPeer->Write(Incoming));
    std::int32_t Count = 0;
    const auto Start = Clock::now();
    while (ComBytesWaiting(Count) && Count < 300 && Since(Start) < 2000ms)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(Count, 300);
    ByteString Data;
    EXPECT_TRUE(ReadComPort(Data));
    EXPECT_TRUE(Data == Incoming);
    EXPECT_TRUE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
    EXPECT_FALSE(ReadComPort(Data));
    EXPECT_TRUE(Data.empty());
}

// The port object's 20 ms poll, on the Qt event loop, hands on what the
// board sends.
TEST_F(Win32Line, ThePollHandsOnWhatTheBoardSends) {
    CloseComPort();
    TSimple232 Port;
    ByteString Got;
    Port.OnReceive([&Got](TSimple232&, const ByteString& Data) { Got += Data; });
    ASSERT_TRUE(Port.Open(FPort, 115200));
    ASSERT_TRUE(FPeer->Write("hello from the board"));
    QElapsedTimer Waited;
    Waited.start();
    while (Got.size() < 20 && Waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(Got, "hello from the board");
}

// A peer that stops reading: the write gives up once the line has taken
// nothing for a second, the next one gives up at once, and as soon as the
// peer reads again, writes go through as before.
TEST_F(Win32Line, StalledPeerFailsTheWriteAfterASecondThenAtOnceUntilItReadsAgain) {
    const ByteString Flood = Pattern(1 << 20); // far more than the line holds
    auto Start = Clock::now();
    std::size_t Written = 0;
    const TComResult Result = WriteComPort(Flood, Written);
    const auto FirstFailure = Since(Start);
    EXPECT_FALSE(Result);
    EXPECT_EQ(Result.Error().Fault, PortFault::Stalled);
    EXPECT_GE(FirstFailure, 950ms);
    EXPECT_LT(FirstFailure, 5000ms);

    Start = Clock::now();
    std::size_t MoreTaken = 0;
    const TComResult More = WriteComPort("more", MoreTaken);
    EXPECT_LT(Since(Start), 300ms) << "a write on a stalled line waited again";
    // The one try takes bytes only if the line has moved again meanwhile, as
    // it may on a busy machine that runs the kernel's pty flush late.
    if (MoreTaken == 0) {
        EXPECT_EQ(More.Error().Fault, PortFault::Stalled);
    }

    const ByteString Accepted = FPeer->Drain();
    const std::size_t FromFlood = Accepted.size() - std::min(Accepted.size(), MoreTaken);
    EXPECT_GT(FromFlood, 0u);
    EXPECT_TRUE(Accepted == Flood.substr(0, FromFlood) + ByteString("more").substr(0, MoreTaken))
        << "the line reordered bytes";
    EXPECT_TRUE(WriteComPort("again"));
    EXPECT_EQ(FPeer->Read(5), "again");
}

// The check that runs on every poll must not take a working line for a
// removed one, or the program would reopen it again and again.
TEST_F(Win32Line, AWorkingLineIsNotGone) {
    CloseComPort();
    const PortHandle Port = SystemBackend().OpenPort("COM" + std::to_string(FPort));
    ASSERT_NE(Port, InvalidPortHandle);
    EXPECT_FALSE(SystemBackend().PortGone(Port)) << testing::Said(SystemBackend().LastError());
    std::size_t Written = 0;
    EXPECT_TRUE(SystemBackend().WritePort(Port, "ping", 4, Written));
    EXPECT_EQ(FPeer->Read(4), "ping");
    EXPECT_FALSE(SystemBackend().PortGone(Port));
    EXPECT_TRUE(SystemBackend().ClosePort(Port));
}

TEST_F(Win32Line, ClosingReleasesThePortForTheNextOpen) {
    EXPECT_TRUE(CloseComPort());
    EXPECT_FALSE(CloseComPort());
    EXPECT_FALSE(WriteComPort("x"));
    std::int32_t Count = 7;
    EXPECT_FALSE(ComBytesWaiting(Count));
    EXPECT_EQ(Count, 0);
    // The same port opens again with the same settings, as after a replug.
    ASSERT_TRUE(OpenComPort(FPort));
    EXPECT_TRUE(ConfigureComPort(115200));
    EXPECT_TRUE(WriteComPort("back"));
    EXPECT_EQ(FPeer->Read(4), "back");
}

TEST_F(Win32Line, AnotherOpenIsRefusedWhileWeHoldThePort) {
    EXPECT_FALSE(OpenComPort(FPort)) << "the module opens one port at a time";
    if (UnderWine())
        GTEST_SKIP() << "Wine does not enforce share mode 0: a second CreateFileA on a held "
                        "port succeeds there, so only Windows can show the refusal";
    const PortHandle Second = SystemBackend().OpenPort("COM" + std::to_string(FPort));
    EXPECT_EQ(Second, InvalidPortHandle);
    EXPECT_EQ(SystemBackend().LastError().Fault, PortFault::Busy);
    EXPECT_NE(testing::Said(SystemBackend().LastError()).find("is held by another program"),
              std::string::npos)
        << testing::Said(SystemBackend().LastError());
    if (Second != InvalidPortHandle)
        SystemBackend().ClosePort(Second);
}

// A port that the system does not have is missing, with the system's words
// for a missing file, whether the system lists its name or not: under Wine
// a port of its Ports key whose link leads nowhere opens all the same, and
// is no more there than one that Wine does not list. The user hears that it
// is not there, not that it is no serial port.
TEST(Win32Open, AnAbsentPortIsNotFoundWhetherOrNotTheSystemListsIt) {
    std::vector<platform::PortError> Errors;
    for (const char* Variable : {"TONVALE_TEST_ABSENT", "TONVALE_TEST_UNLISTED"}) {
        SCOPED_TRACE(Variable);
        const auto Absent = Environment(Variable);
        if (!Absent)
            continue;
        EXPECT_EQ(SystemBackend().OpenPort(*Absent), InvalidPortHandle);
        const platform::PortError Error = SystemBackend().LastError();
        EXPECT_EQ(Error.Fault, PortFault::Missing) << testing::Said(Error);
        EXPECT_EQ(Error.Why, platform::PortWhy::AtPath) << testing::Said(Error);
        EXPECT_EQ(testing::Said(Error).rfind(*Absent + ": ", 0), 0u) << testing::Said(Error);
        Errors.push_back(Error);
        EXPECT_FALSE(OpenComPort(PortNumber(*Absent)));
    }
    if (Errors.empty())
        GTEST_SKIP() << "neither TONVALE_TEST_ABSENT nor TONVALE_TEST_UNLISTED names a port that "
                        "is known to be absent";
    EXPECT_FALSE(Errors.front().SystemText.empty()) << "no text from the system";
    for (const platform::PortError& Error : Errors) {
        EXPECT_EQ(Error.SystemCode, Errors.front().SystemCode)
            << "the two absent ports are told apart: " << testing::Said(Error);
        EXPECT_EQ(Error.SystemText, Errors.front().SystemText);
    }
}

// A device that opens but takes no line settings (a printer, a file; under
// Wine a port mapped to /dev/null) would swallow every frame: it is refused
// like a missing port, with the system's reason, and not listed.
TEST(Win32Open, ADeviceThatIsNoSerialPortIsRefusedLikeAMissingOne) {
    const auto Name = Environment("TONVALE_TEST_NOT_A_PORT");
    if (!Name)
        GTEST_SKIP() << "TONVALE_TEST_NOT_A_PORT names no device that is no serial port";
    EXPECT_EQ(SystemBackend().OpenPort(*Name), InvalidPortHandle);
    const platform::PortError Error = SystemBackend().LastError();
    EXPECT_EQ(Error.Fault, PortFault::Missing) << testing::Said(Error);
    const std::string Expected = *Name + ": not a serial port, its line settings cannot be read: ";
    EXPECT_EQ(testing::Said(Error).rfind(Expected, 0), 0u) << testing::Said(Error);
    EXPECT_GT(testing::Said(Error).size(), Expected.size()) << "no text from the system";
    EXPECT_FALSE(OpenComPort(PortNumber(*Name)));
}

// A line whose far end goes away: the poll's check sees it, and every write
// fails at once as gone, so the layer above can close and wait for the port.
TEST(Win32Gone, AHungUpLineIsGoneAndItsWritesFailAtOnce) {
    const auto Name = Environment("TONVALE_TEST_HANGUP");
    if (!Name)
        GTEST_SKIP() << "TONVALE_TEST_HANGUP names no line that hangs up";
    auto& Backend = SystemBackend();
    const PortHandle Port = Backend.OpenPort(*Name);
    ASSERT_NE(Port, InvalidPortHandle) << testing::Said(Backend.LastError());
    platform::LineSettings Settings;
    Settings.BaudRate = 115200;
    ASSERT_TRUE(Backend.SetLineSettings(Port, Settings)) << testing::Said(Backend.LastError());
    EXPECT_FALSE(Backend.PortGone(Port));
    std::size_t Written = 0;
    ASSERT_TRUE(Backend.WritePort(Port, "x", 1, Written)); // the far end hangs up on it
    const auto Start = Clock::now();
    while (!Backend.PortGone(Port) && Since(Start) < 3000ms)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(Backend.PortGone(Port));

    const auto WriteStart = Clock::now();
    EXPECT_FALSE(Backend.WritePort(Port, "more", 4, Written));
    EXPECT_EQ(Backend.LastError().Fault, PortFault::Gone) << testing::Said(Backend.LastError());
    EXPECT_LT(Since(WriteStart), 300ms) << "a write to a vanished line waited";
    std::size_t Waiting = 7;
    EXPECT_FALSE(Backend.QueryInput(Port, Waiting));
    EXPECT_EQ(Backend.LastError().Fault, PortFault::Gone);
    EXPECT_TRUE(Backend.ClosePort(Port));
}

TEST(Win32Open, ListsThePortsThatOpen) {
    const auto Expected = Environment("TONVALE_TEST_LIST");
    if (!Expected)
        GTEST_SKIP() << "TONVALE_TEST_LIST is not set: COM1 to COM9 are not all known";
    std::string List = "stale";
    ListComPorts(List);
    EXPECT_EQ(List, *Expected);
}

// Each listed port is described by what SetupAPI knows of it; Wine's SetupAPI
// lists no serial device, so there every port shows its bare name.
TEST(Win32Open, ListedPortsShowWhatSetupApiKnows) {
    const auto Expected = Environment("TONVALE_TEST_LIST");
    if (!Expected)
        GTEST_SKIP() << "TONVALE_TEST_LIST is not set: COM1 to COM9 are not all known";
    const auto Devices = platform::win32::ListPortDevices();
    std::string List;
    ListComPorts(List);
    ASSERT_FALSE(List.empty());
    std::istringstream Numbers(List);
    for (std::string Number; std::getline(Numbers, Number, ',');) {
        const std::string Shown = ComPortDevice(PortNumber("COM" + Number));
        EXPECT_EQ(Shown, platform::win32::DescribePort("COM" + Number, Devices)) << Number;
        if (UnderWine()) {
            EXPECT_EQ(Shown, "") << "COM" << Number;
        }
    }
}

} // namespace
} // namespace tonvale
