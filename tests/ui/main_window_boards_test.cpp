// The window with a named board: the caption names it, its sliders stop at
// its most boost and whatever asks for more is held there and said once in
// a box, its last gains go to its own record, and the port dialog lists the
// named boards first.

#include "main_window_fixture.h"
#include "support/result_check.h"
#include "ui/boards/board_book.h"
#include "ui/port_dialog/comselect.h"
#include "ui/presets/last_gains.h"
#include "ui/tuning/tuning_history.h"
#include "ui/tuning/tuning_model.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace tonvale {
namespace {

using testing::Joined;
using testing::operator+;
using testing::Positions;

void KeepBook(const std::vector<TBoardRecord>& Boards) {
    QFile::remove(BoardBookPath());
    TBoardBook Book;
    Book.Boards = Boards;
    ASSERT_TRUE(Worked(Book.Save()));
}

TBoardRecord Kitchen(const char* Port, int MostBoost) {
    TBoardRecord Board;
    Board.Name = QStringLiteral("Kitchen");
    Board.Identity = QStringLiteral("port ") + QLatin1String(Port);
    Board.IdentityText = QStringLiteral("known by %1 alone").arg(QLatin1String(Port));
    Board.MostBoostTenths = MostBoost;
    return Board;
}

class MainWindowBoard : public testing::MainWindowTest {
protected:
    void SetUp() override {
        KeepBook({Kitchen("COM1", 60)});
        QFile::remove(LastGainsPath());
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        Window.reset();
        QFile::remove(BoardBookPath());
        MainWindowTest::TearDown();
    }
};

TEST_F(MainWindowBoard, TheCaptionNamesTheBoard) {
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Tonvale - Kitchen"));
}

TEST_F(MainWindowBoard, ItsSlidersStopAtTheMostBoostAndMoreIsHeldAndSaidOnce) {
    for (QSlider* Slider : {Window->tbEQ1, Window->tbEQ2, Window->tbEQ3})
        EXPECT_EQ(Slider->minimum(), -60);
    Window->tbEQ1->setValue(-120); // Home: as far up as the slider goes
    EXPECT_EQ(Window->tbEQ1->value(), -60);
    TakeWrites();
    // Typed gains, a preset, a hand-over: all come as one step of the history.
    Window->History->ApplyGains(QStringLiteral("Set gains"), {90, -30, 121});
    EXPECT_EQ(Window->Tuning->AllTenths(), (TBandTenths{60, -30, 60}));
    EXPECT_EQ(SliderPositions(), (Positions{-60, 30, -60}));
    // Band by band: 300 Hz holds +6.0 dB already and sends nothing.
    EXPECT_EQ(Joined(TakeWrites()),
              Joined(testing::ThreeBands(6, -3, 0) + testing::ThreeBands(6, -3, 6)));
    QMessageBox* Box = nullptr;
    QTRY_VERIFY((Box = Window->findChild<QMessageBox*>(QStringLiteral("boxBoostHeld"))) != nullptr);
    EXPECT_EQ(Box->text(), QStringLiteral("300 Hz +9.0 dB held at Kitchen's most boost, +6.0 dB\n"
                                          "3 kHz +12.0 dB held at Kitchen's most boost, +6.0 dB"));
    EXPECT_EQ(Window->findChildren<QMessageBox*>(QStringLiteral("boxBoostHeld")).size(), 1);
}

// The named board's state is its own: its record gets the gains and mute,
// and the unnamed board's file is left alone.
TEST_F(MainWindowBoard, ItsLastGainsGoToItsOwnRecord) {
    Window->History->ApplyGains(QStringLiteral("Set gains"), {25, -40, 0});
    Window->Tuning->SetMuted(true);
    ASSERT_TRUE(Window->LastGains->WriteNow());
    const TBoardBook Book = TBoardBook::Load();
    const TBoardRecord* Board = Book.Find(QStringLiteral("kitchen"));
    ASSERT_NE(Board, nullptr);
    EXPECT_EQ(Board->Gains, (TBandTenths{25, -40, 0}));
    EXPECT_TRUE(Board->Muted);
    EXPECT_EQ(Board->LastPort, 1);
    EXPECT_FALSE(QFile::exists(LastGainsPath()));
}

// COM2 is the named board: it comes first, under its name, with what it is
// as its tooltip and description; the port keeps its number as its value.
TEST(PortDialogBoards, ListsTheNamedBoardsFirstByName) {
    testing::PtyPair One;
    testing::PtyPair Two;
    testing::ComEnvironment Ports{{1, One.SlavePath()}, {2, Two.SlavePath()}};
    KeepBook({Kitchen("COM2", 120)});
    TfrmComSelect Form;
    ASSERT_EQ(Form.cbComPort->count(), 2);
    EXPECT_EQ(Form.cbComPort->itemText(0), QStringLiteral("Kitchen - COM2"));
    EXPECT_EQ(Form.cbComPort->itemData(0).toInt(), 2);
    EXPECT_EQ(Form.cbComPort->itemData(0, Qt::ToolTipRole).toString(),
              QStringLiteral("known by COM2 alone"));
    EXPECT_EQ(Form.cbComPort->itemData(0, Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("known by COM2 alone"));
    EXPECT_EQ(Form.cbComPort->itemText(1), QStringLiteral("COM1"));
    EXPECT_TRUE(Form.acNameBoard != nullptr &&
                Form.cbComPort->actions().contains(Form.acNameBoard));
    QFile::remove(BoardBookPath());
}

} // namespace
} // namespace tonvale
