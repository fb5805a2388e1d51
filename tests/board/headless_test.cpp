// tonvale-board --headless as a program: the pseudo-terminal it serves, the
// lines it prints, and how it stops.

#include "board_child.h"
#include "line_bytes.h"
#include "support/port_environment.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <pty.h>
#include <random>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tonvale::board {
namespace {

using namespace testing;

void WriteAll(int Fd, const std::string& Bytes) {
    ASSERT_EQ(::write(Fd, Bytes.data(), Bytes.size()), ssize_t(Bytes.size()));
}

void ExpectLines(TChild& Board, const std::vector<std::string>& Expected) {
    for (const std::string& Line : Expected)
        EXPECT_EQ(Board.ReadLine(), Line);
}

// The exit status, once the board has ended.
int ExitStatus(TChild& Board) {
    const auto Status = Board.Wait();
    EXPECT_TRUE(Status.has_value()) << "the board did not end";
    EXPECT_TRUE(Status && WIFEXITED(*Status)) << "status " << Status.value_or(-1);
    return Status && WIFEXITED(*Status) ? WEXITSTATUS(*Status) : -1;
}

void ExpectCleanExit(TChild& Board) {
    EXPECT_EQ(ExitStatus(Board), 0);
}

const std::string Band =
    DeviceFrame(WriteMessage(0x2000, {0x01000000, 0, 0, 0, 0})) + DeviceFrame(LoadWord(16));
const std::vector<std::string> BandLines = {
    "write 0x2000 words 01000000 00000000 00000000 00000000 00000000",
    "write 0x2020 words 00000510", "band 16 b0 16777216 b1 0 b2 0 a1 0 a2 0"};

// Sets or unsets environment variables for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> Values) {
        for (const auto& [Name, Value] : Values) {
            const char* Old = std::getenv(Name);
            FSaved.emplace_back(Name,
                                Old != nullptr ? std::optional<std::string>(Old) : std::nullopt);
            if (Value != nullptr)
                ::setenv(Name, Value, 1);
            else
                ::unsetenv(Name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [Name, Value] : FSaved) {
            if (Value)
                ::setenv(Name, Value->c_str(), 1);
            else
                ::unsetenv(Name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

// The window needs a display, --headless none: the board says so in its
// first and only line, before any pseudo-terminal or link is made (a script
// that takes the first line for the path must not believe it started), and
// ends with 1, without Qt's abort.
TEST(BoardWithoutDisplay, SaysSoInItsFirstLineMakesNoLinkAndExitsWithOne) {
    const auto Link = std::filesystem::temp_directory_path() /
                      ("tonvale-board-nodisplay-" + std::to_string(::getpid()));
    std::unique_ptr<TChild> Board;
    {
        const ScopedEnvironment NoDisplay{
            {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}};
        Board = StartBoard({"--link", Link.string()}, TChild::EErrors::InOutput);
    }
    ASSERT_TRUE(Board->Started());
    EXPECT_EQ(Board->ReadLine(),
              "tonvale-board: cannot open its window: no display (DISPLAY and "
              "WAYLAND_DISPLAY are not set); tonvale-board --headless needs none");
    EXPECT_EQ(Board->ReadLine(1000), std::nullopt) << "one line only";
    EXPECT_EQ(ExitStatus(*Board), 1);
    std::error_code Code;
    EXPECT_FALSE(std::filesystem::is_symlink(Link, Code)) << "a link was made";
    std::filesystem::remove(Link, Code);
}

class BoardHeadless : public ::testing::TestWithParam<int> {};

// The program opens the far side, sends, closes it and opens it again; the
// board serves both sessions and stops cleanly on the signal.
TEST_P(BoardHeadless, ServesItsPseudoTerminalUntilStopped) {
    const auto Board = StartBoard({"--headless"});
    ASSERT_TRUE(Board->Started());
    const auto Path = Board->ReadLine();
    ASSERT_TRUE(Path.has_value());
    ASSERT_EQ(Path->rfind("/dev/pts/", 0), 0u) << *Path;

    int Peer = ::open(Path->c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(Peer, 0);
    WriteAll(Peer, CodecFrame(RegisterWrite(1, 7, 0x006)) + Band + Bytes({0x42, 0x0A, 0x0D}));
    ExpectLines(*Board, {"codec 1 reg 7 value 0x006"});
    ExpectLines(*Board, BandLines);
    ExpectLines(*Board, {"error stray byte 0x42 outside a frame"});
    ::close(Peer);

    Peer = ::open(Path->c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(Peer, 0);
    WriteAll(Peer, DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01})));
    ExpectLines(*Board, {"mute on"});
    ::close(Peer);

    Board->Signal(GetParam());
    ExpectCleanExit(*Board);
}

INSTANTIATE_TEST_SUITE_P(Signals, BoardHeadless, ::testing::Values(SIGTERM, SIGINT));

// --link keeps a stable name: a second board moves it to its own terminal,
// and the link goes when the board that made it last stops.
TEST(BoardHeadlessLink, PointsAtTheNewestBoardAndGoesWithIt) {
    const std::filesystem::path Link = std::filesystem::temp_directory_path() /
                                       ("tonvale-board-link-" + std::to_string(::getpid()));
    const auto First = StartBoard({"--headless", "--link", Link.string()});
    const auto FirstPath = First->ReadLine();
    ASSERT_TRUE(FirstPath.has_value());
    EXPECT_EQ(std::filesystem::read_symlink(Link), *FirstPath);

    const auto Second = StartBoard({"--headless", "--link", Link.string()});
    const auto SecondPath = Second->ReadLine();
    ASSERT_TRUE(SecondPath.has_value());
    EXPECT_EQ(std::filesystem::read_symlink(Link), *SecondPath);
    const int Peer = ::open(Link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(Peer, 0);
    WriteAll(Peer, DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01})));
    ExpectLines(*Second, {"mute on"});
    ::close(Peer);

    First->Signal(SIGTERM);
    ExpectCleanExit(*First);
    EXPECT_EQ(std::filesystem::read_symlink(Link), *SecondPath) << "not the first board's any more";
    Second->Signal(SIGTERM);
    ExpectCleanExit(*Second);
    EXPECT_FALSE(std::filesystem::is_symlink(Link));
}

std::string Repeat(const std::string& Bytes, int Times) {
    std::string All;
    for (int I = 0; I < Times; ++I)
        All += Bytes;
    return All;
}

// Everything the board prints until it stops on SIGTERM.
std::string OutputUntilStopped(TChild& Board, const std::string& Path, const std::string& Bytes) {
    const int Peer = ::open(Path.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(Peer, 0);
    for (std::size_t At = 0; At < Bytes.size(); At += 4096) {
        const std::string Piece = Bytes.substr(At, 4096);
        EXPECT_EQ(::write(Peer, Piece.data(), Piece.size()), ssize_t(Piece.size()));
    }
    // The last event has come once the closing mute shows.
    std::string All;
    for (std::optional<std::string> Line; (Line = Board.ReadLine());) {
        All += *Line + '\n';
        if (*Line == "mute on")
            break;
    }
    ::close(Peer);
    Board.Signal(SIGTERM);
    for (std::optional<std::string> Line; (Line = Board.ReadLine(2000));)
        All += *Line + '\n';
    ExpectCleanExit(Board);
    return All;
}

const std::string MuteOn = DeviceFrame(Bytes({0xF1, 0x02, 0x00, 0x01}));

// Garbage cannot make the output many times larger than the input: each
// distinct error of a run shows once, its repeats as one count when the run
// ends (at the next good event), and no kind of error is left out.
TEST(BoardHeadlessGarbage, RepeatedErrorsAreCountedNotRepeated) {
    const auto Board = StartBoard({"--headless"});
    ASSERT_TRUE(Board->Started());
    const auto Path = Board->ReadLine();
    ASSERT_TRUE(Path.has_value());
    // 4,097 start markers: each after the first cuts the frame before it short.
    // Then a codec pin cuts the frame short, 1B the codec frame, 00 opens the
    // next: two errors in turn. The end marker closes an empty message.
    const std::string Garbage = Repeat(Bytes({0x1B, 0x00}), 4097) +
                                Repeat(Bytes({0x1B, 0x80, 0x1B, 0x00}), 1000) + Bytes({0x1B, 0x01});
    const std::string Input = Garbage + MuteOn + Bytes({0x42}) + MuteOn;
    const std::string Output = OutputUntilStopped(*Board, *Path, Input);
    EXPECT_EQ(Output, "error device frame cut short after 0 bytes by a start marker\n"
                      "error device frame cut short after 0 bytes by a codec frame\n"
                      "error codec frame cut short after 1 pin states by 1B\n"
                      "error message of 0 bytes is too short\n"
                      "error device frame cut short after 0 bytes by a start marker "
                      "(repeated 4,095 times)\n"
                      "error device frame cut short after 0 bytes by a codec frame "
                      "(repeated 999 times)\n"
                      "error codec frame cut short after 1 pin states by 1B (repeated 999 times)\n"
                      "mute on\n"
                      "error stray byte 0x42 outside a frame\n"
                      "mute on\n");
    EXPECT_LT(Output.size(), Input.size() / 10);
}

// Stray bytes of every value are one kind of error, as repeated start
// markers are: the first shows, the others are counted.
TEST(BoardHeadlessGarbage, StrayBytesOfAnyValueAreCountedAsOneKind) {
    const auto Board = StartBoard({"--headless"});
    ASSERT_TRUE(Board->Started());
    const auto Path = Board->ReadLine();
    ASSERT_TRUE(Path.has_value());
    // Text between empty frames: each letter comes after a frame start, so
    // the decoder reports every one.
    std::string Input;
    for (char Letter = 'A'; Letter <= 'Z'; ++Letter)
        Input += std::string(1, Letter) + Bytes({0x1B, 0x00, 0x1B, 0x01});
    const std::string Output = OutputUntilStopped(*Board, *Path, Input + MuteOn);
    EXPECT_EQ(Output,
              "error stray byte 0x41 outside a frame\n"
              "error message of 0 bytes is too short\n"
              "error stray byte 0x41 outside a frame (repeated 25 times, with other values)\n"
              "error message of 0 bytes is too short (repeated 25 times)\n"
              "mute on\n");
}

// Random bytes make errors with every byte value and length in them; each
// kind still prints twice at most.
TEST(BoardHeadlessGarbage, RandomBytesPrintAFewLines) {
    const auto Board = StartBoard({"--headless"});
    ASSERT_TRUE(Board->Started());
    const auto Path = Board->ReadLine();
    ASSERT_TRUE(Path.has_value());
    std::mt19937 Random(15);
    std::string Garbage(64 * 1024, '\0');
    for (char& Byte : Garbage)
        Byte = static_cast<char>(Random() & 0xFF);
    // The second mute decodes whatever frame the garbage left open.
    const std::string Output = OutputUntilStopped(*Board, *Path, Garbage + MuteOn + MuteOn);
    const auto Lines = std::count(Output.begin(), Output.end(), '\n');
    EXPECT_LE(Lines, 25) << Output;
    EXPECT_NE(Output.find(", with other values)"), std::string::npos) << Output;
}

// A quiet line ends the run too: the counts come without a good event.
TEST(BoardHeadlessGarbage, CountsFollowWhenTheLineGoesQuiet) {
    const auto Board = StartBoard({"--headless"});
    ASSERT_TRUE(Board->Started());
    const auto Path = Board->ReadLine();
    ASSERT_TRUE(Path.has_value());
    const int Peer = ::open(Path->c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(Peer, 0);
    WriteAll(Peer, Repeat(Bytes({0x1B, 0x00}), 3));
    ExpectLines(*Board, {"error device frame cut short after 0 bytes by a start marker",
                         "error device frame cut short after 0 bytes by a start marker "
                         "(repeated 1 time)"});
    ::close(Peer);
    Board->Signal(SIGTERM);
    ExpectCleanExit(*Board);
}

TEST(BoardHeadlessPort, ServesTheSerialDeviceItIsGiven) {
    int Master = -1;
    int Slave = -1;
    ASSERT_EQ(::openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    // Raw from the start, so bytes written before the board opens the device
    // stay as they are.
    termios Raw{};
    ASSERT_EQ(::tcgetattr(Slave, &Raw), 0);
    ::cfmakeraw(&Raw);
    ASSERT_EQ(::tcsetattr(Slave, TCSANOW, &Raw), 0);

    const auto Board = StartBoard({"--headless", "--port", ::ttyname(Slave)});
    ASSERT_TRUE(Board->Started());
    WriteAll(Master, Band);
    ExpectLines(*Board, BandLines);

    Board->Signal(SIGTERM);
    ExpectCleanExit(*Board);
    ::close(Slave);
    ::close(Master);
}

TEST(BoardHeadlessPort, ReportsADeviceThatCannotBeOpened) {
    const auto Board = StartBoard({"--headless", "--port", tonvale::testing::NoDevicePath});
    ASSERT_TRUE(Board->Started());
    EXPECT_EQ(Board->ReadLine(), std::nullopt);
    EXPECT_EQ(ExitStatus(*Board), 1);
}

} // namespace
} // namespace tonvale::board
