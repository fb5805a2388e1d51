// Boards known by their adapter: the names a board may have, which port a
// board is on once the system has given the numbers out anew (recorded sysfs
// trees on real pseudo-terminals), a reopen that follows the board to its
// new node and refuses a stranger, the book's records, the most boost and
// the caption.

#include "device/fpga_com_base.h"
#include "device/simple232.h"
#include "support/fake_device_tree.h"
#include "support/port_said.h"
#include "support/pty_pair.h"
#include "ui/boards/board_book.h"
#include "ui/boards/board_place.h"
#include "ui/boards/most_boost.h"
#include "ui/line/line_status.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace tonvale {
namespace {

using testing::ComEnvironment;
using testing::FakeDeviceTree;
using testing::PtyPair;
using testing::UsbRecord;
namespace fs = std::filesystem;

TBoardRecord Named(const QString& Name) {
    TBoardRecord Board;
    Board.Name = Name;
    Board.Identity = QStringLiteral("port COM1");
    return Board;
}

TEST(BoardName, OneToFortyCharactersOfAnyScriptUniqueWithoutCase) {
    const std::vector<TBoardRecord> Known{Named(QStringLiteral("Kitchen")),
                                          Named(QString::fromUtf8("κουζίνα"))};
    struct TCase {
        QString Name;
        QString Problem; // empty: taken
    };
    const TCase Cases[] = {
        {QString(), QStringLiteral("a board's name has 1 to 40 characters, not 0")},
        {QString(41, QLatin1Char('x')),
         QStringLiteral("a board's name has 1 to 40 characters, not 41")},
        {QString(40, QLatin1Char('x')), {}},
        // Forty characters outside the basic plane are eighty UTF-16 units.
        {QString::fromUtf8("🎵").repeated(40), {}},
        {QString::fromUtf8("🎵").repeated(41),
         QStringLiteral("a board's name has 1 to 40 characters, not 41")},
        {QString::fromUtf8("台所"), {}},
        {QStringLiteral("KITCHEN"),
         QStringLiteral("the name KITCHEN is taken by another board (Kitchen)")},
        {QString::fromUtf8("ΚΟΥΖΊΝΑ"),
         QString::fromUtf8("the name ΚΟΥΖΊΝΑ is taken by another board (κουζίνα)")},
        {QStringLiteral("Desk\tA"), QStringLiteral("a board's name has no control characters")},
        {QStringLiteral(" Desk"),
         QStringLiteral("a board's name neither begins nor ends with a space")},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name.toStdString());
        EXPECT_EQ(BoardNameProblem(Case.Name, Known), Case.Problem);
    }
    // Renaming a board to its own name in another case is no clash.
    EXPECT_EQ(BoardNameProblem(QStringLiteral("KITCHEN"), Known, &Known[0]), QString());
}

const UsbRecord FtdiA{"0403", "6001", "A50285BI"};
const UsbRecord FtdiB{"0403", "6001", "A50285BJ"};
const UsbRecord Ch340{"1a86", "7523", ""};

// Two pseudo-terminals that the recorded sysfs tree makes USB adapters, as
// COM1 and COM2 in turn.
class BoardPlace : public ::testing::Test {
protected:
    void SetUp() override { Devices.UseAsSystemTree(); }
    void Record(const PtyPair& Line, const UsbRecord& Usb) {
        Devices.AddUsbTty(fs::path(Line.SlavePath()).filename().string(), Usb);
    }
    void Number(const PtyPair& First, const PtyPair& Second) {
        Ports.Point(1, First.SlavePath());
        Ports.Point(2, Second.SlavePath());
    }
    // A board as --name-board records the device now on Port.
    static TBoardRecord BoardOn(std::uint8_t Port) {
        TBoardRecord Board;
        const auto Found = IdentifyComPort(Port);
        EXPECT_TRUE(Found.has_value());
        if (Found)
            Board.Identity = BoardIdentityOf(*Found, Port);
        return Board;
    }

    FakeDeviceTree Devices;
    ComEnvironment Ports;
    PtyPair A;
    PtyPair B;
};

TEST_F(BoardPlace, TwoAdaptersOfOneMakeAreFoundWhereverTheNumbersGo) {
    Record(A, FtdiA);
    Record(B, FtdiB);
    Number(A, B);
    const TBoardRecord Kitchen = BoardOn(1);
    const TBoardRecord Desk = BoardOn(2);
    EXPECT_NE(Kitchen.Identity, Desk.Identity);
    Number(B, A); // the plug order changed at the reboot
    EXPECT_EQ(PortOfBoard(Kitchen), 2);
    EXPECT_EQ(PortOfBoard(Desk), 1);
    Ports.Point(2, {}); // Kitchen unplugged
    EXPECT_EQ(PortOfBoard(Kitchen), std::nullopt);
}

TEST_F(BoardPlace, TwoPortsOfOneChipAreTwoBoards) {
    UsbRecord First{"0403", "6010", "FT4ABCDE"};
    UsbRecord Second = First;
    Second.Interface = "01";
    Record(A, First);
    Record(B, Second);
    Number(A, B);
    const TBoardRecord Left = BoardOn(1);
    Number(B, A);
    EXPECT_EQ(PortOfBoard(Left), 2);
    EXPECT_EQ(PortOfBoard(BoardOn(1)), 1);
    EXPECT_NE(BoardOn(1).Identity, Left.Identity);
}

// Without a serial number only the USB socket tells: the board follows a new
// number, but not a move to another socket.
TEST_F(BoardPlace, AnAdapterWithoutASerialNumberIsKnownByItsSocket) {
    Record(A, Ch340);
    Number(A, B);
    const TBoardRecord Board = BoardOn(1);
    Number(B, A);
    EXPECT_EQ(PortOfBoard(Board), 2);
    UsbRecord Moved = Ch340;
    Moved.Place = "1-1.3";
    Record(A, Moved);
    EXPECT_EQ(PortOfBoard(Board), std::nullopt);
}

// A pseudo-terminal has no identity of its own: known by its number alone,
// and a USB adapter that takes the number is not it.
TEST_F(BoardPlace, ADeviceWithoutAnIdentityIsKnownByItsNumberAlone) {
    Number(A, B);
    const TBoardRecord Board = BoardOn(1);
    EXPECT_EQ(Board.Identity, QStringLiteral("port COM1"));
    EXPECT_EQ(PortOfBoard(Board), 1);
    Record(B, FtdiA);
    Number(B, A);
    EXPECT_EQ(PortOfBoard(Board), std::nullopt);
}

// The board was opened on COM1; it comes back on another node as COM2. The
// reopen follows its identity there; a stranger of the same make on COM2
// gets nothing.
TEST_F(BoardPlace, AReopenFollowsTheBoardToItsNewNodeAndRefusesAStranger) {
    for (const bool Stranger : {false, true}) {
        SCOPED_TRACE(Stranger ? "a stranger on COM2" : "the board on COM2");
        Devices.RemoveTty(fs::path(B.SlavePath()).filename().string());
        Record(A, FtdiA);
        Number(A, B);
        TSimple232 Port;
        ASSERT_TRUE(Port.Open(1, 115200));
        ASSERT_TRUE(Port.Close());
        // Pulled and plugged in again: its old node is a stranger's now.
        Devices.RemoveTty(fs::path(A.SlavePath()).filename().string());
        Record(B, Stranger ? FtdiB : FtdiA);
        const TComResult Reopened = Port.Reopen();
        if (Stranger) {
            EXPECT_FALSE(Reopened);
            EXPECT_EQ(Port.PortNumber(), 1);
            EXPECT_FALSE(Port.IsOpen());
            continue;
        }
        ASSERT_TRUE(Reopened) << testing::Said(Reopened.Error());
        EXPECT_EQ(Port.PortNumber(), 2);
        EXPECT_EQ(Port.Device(), B.SlavePath());
        Port.Send(ByteString("\x1B\x00", 2));
        EXPECT_EQ(B.Read(2, std::chrono::seconds(2)), ByteString("\x1B\x00", 2));
        EXPECT_EQ(A.ReadAvailable(), "");
        Port.Close();
    }
}

// The whole link: the board is pulled from COM1 and comes back on another
// node as COM2. The link reopens it there, its status names COM2, and the
// window's log says which board came back where.
TEST_F(BoardPlace, ALinkFollowsTheBoardAndTheLogSaysWhereItIsBack) {
    Record(A, FtdiA);
    Number(A, B);
    TFPGACOMBase Link;
    ASSERT_TRUE(Link.Open(1));
    const auto Until = [&](ELineState State) {
        for (int Turn = 0; Turn < 400 && Link.Status().State != State; ++Turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return Link.Status().State == State;
    };
    A.CloseMaster();
    ASSERT_TRUE(Until(ELineState::Gone));
    Devices.RemoveTty(fs::path(A.SlavePath()).filename().string());
    Record(B, FtdiA);
    ASSERT_TRUE(Until(ELineState::Ready)) << testing::Said(Link.Status().Reason);
    EXPECT_EQ(Link.Status().Port, 2);
    Link.Send(ByteString("\x1B\x01", 2));
    EXPECT_EQ(B.Read(2, std::chrono::seconds(2)), ByteString("\x1B\x01", 2));

    static QStringList Logged;
    Logged.clear();
    const QtMessageHandler Before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& Text) { Logged << Text; });
    LogLineStatus(Link.Status(), ELineState::Gone, QStringLiteral("Kitchen"));
    qInstallMessageHandler(Before);
    EXPECT_EQ(Logged, QStringList{"Kitchen is back on COM2; the board got the whole start-up"});
}

// A record that cannot be read is skipped and kept as it was; a file that
// is no book at all is never written over.
TEST(BoardBook, SkipsWhatItCannotReadAndKeepsIt) {
    const QByteArray Bytes = R"({"version":1,"boards":[
        {"name":"Kitchen","identity":"port COM1","identityText":"","mostBoost":60,"gains":[10,-20,30],"mute":true},
        {"name":"Desk","identity":"port COM2","identityText":"","mostBoost":60,"gains":[10,-20,121]},
        {"name":"kitchen","identity":"port COM3","identityText":"","mostBoost":120},
        "not a record"]})";
    QStringList Skipped;
    const TBoardBook Book = TBoardBook::FromBytes(Bytes, Skipped);
    ASSERT_EQ(Book.Boards.size(), 1u);
    EXPECT_EQ(Book.Boards[0].Gains, (TBandTenths{10, -20, 30}));
    EXPECT_TRUE(Book.Boards[0].Muted);
    EXPECT_EQ(Book.Boards[0].MostBoostTenths, 60);
    EXPECT_EQ(Skipped, (QStringList{"Desk's gains are not three tenths of a dB from -120 to 120",
                                    "the name kitchen is there twice", "not a JSON object"}));
    QStringList Again;
    const TBoardBook Kept = TBoardBook::FromBytes(Book.ToBytes(), Again);
    EXPECT_EQ(Again.size(), 3);
    EXPECT_EQ(Kept.Boards.size(), 1u);

    const TBoardBook Garbage = TBoardBook::FromBytes("{\"version\":1,", Again);
    EXPECT_FALSE(Garbage.Unreadable.isEmpty());
    EXPECT_FALSE(Garbage.Save().Ok());
}

TEST(MostBoost, HoldsEachBandAboveItAndSaysSoOnce) {
    QStringList Held;
    EXPECT_EQ(HoldAtMostBoost({61, -120, 90}, 60, QStringLiteral("Kitchen"), Held),
              (TBandTenths{60, -120, 60}));
    EXPECT_EQ(Held, (QStringList{"300 Hz +6.1 dB held at Kitchen's most boost, +6.0 dB",
                                 "3 kHz +9.0 dB held at Kitchen's most boost, +6.0 dB"}));
    Held.clear();
    EXPECT_EQ(HoldAtMostBoost({60, 0, 0}, 60, QStringLiteral("Kitchen"), Held),
              (TBandTenths{60, 0, 0}));
    EXPECT_TRUE(Held.isEmpty());
}

TEST(BoardCaption, NamesTheBoardWhereItHasAName) {
    struct TCase {
        ELineState State;
        QString Board;
        QString Caption;
    };
    const TCase Cases[] = {
        {ELineState::Ready, {}, QStringLiteral("Tonvale")},
        {ELineState::Ready, QStringLiteral("Kitchen"), QStringLiteral("Tonvale - Kitchen")},
        {ELineState::Lost, QStringLiteral("Kitchen"),
         QStringLiteral("Tonvale - Kitchen lost, choose a port")},
        {ELineState::Gone, QStringLiteral("Kitchen"),
         QStringLiteral("Tonvale - Kitchen gone, waiting for it")},
        {ELineState::Lost, {}, QStringLiteral("Tonvale - COM3 lost, choose a port")},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Caption.toStdString());
        TLineStatus Status;
        Status.State = Case.State;
        Status.Port = 3;
        EXPECT_EQ(LineCaption(Status, Case.Board), Case.Caption);
    }
}

} // namespace
} // namespace tonvale
