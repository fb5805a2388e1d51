// Where the board's window opens: beside the program's window, which is
// centred on the same screen, on the screens people commonly have.

#include "board/app/board_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>

#include <algorithm>
#include <gtest/gtest.h>

namespace tonvale::board {
namespace {

// What a typical window manager adds around a client area.
QRect WithFrame(const QRect& Client) {
    return Client.adjusted(-8, -32, 8, 8);
}

QRect ProgramWindow(const QRect& Available) {
    QRect Client(0, 0, 365, 245);
    Client.moveCenter(Available.center());
    return WithFrame(Client);
}

// With a text pane of 400 pixels, as the board's default fixed font needs.
TEST(BoardWindowPlacement, SitsBesideTheProgramWhereverThereIsRoom) {
    constexpr int PaneWidth = 400;
    struct TCase {
        const char* Screen;
        QRect Available;
        bool Beside; // false: too narrow, overlap is accepted
    };
    const TCase Cases[] = {
        {"1920x1080, panel on top", {0, 30, 1920, 1050}, true},
        {"1366x768", {0, 0, 1366, 740}, true},
        {"1280x720", {0, 0, 1280, 690}, true},
        {"1440x900, dock on the left", {64, 0, 1376, 900}, true},
        {"2560x1440", {0, 0, 2560, 1410}, true},
        {"second monitor right of the first", {1920, 0, 1920, 1080}, true},
        {"1024x768", {0, 0, 1024, 768}, false},
        {"640x480", {0, 0, 640, 480}, false},
        {"320x240", {0, 0, 320, 240}, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Screen);
        const QRect Board = DefaultWindowGeometry(Case.Available, PaneWidth);
        EXPECT_TRUE(Case.Available.contains(WithFrame(Board))) << Board.x() << "," << Board.y();
        EXPECT_EQ(WithFrame(Board).left(), Case.Available.left());
        if (Case.Beside) {
            EXPECT_FALSE(WithFrame(Board).intersects(ProgramWindow(Case.Available)))
                << "width " << Board.width();
        }
        // Wide enough for a text pane, while the screen has room.
        EXPECT_GE(Board.width(), std::min(PaneWidth, Case.Available.width() - 16));
        EXPECT_LE(Board.width(), 900);
        EXPECT_EQ(Board.height(), std::min(700, Case.Available.height() - 40));
    }
}

// A pane wider than the room beside the program wins over the room.
TEST(BoardWindowPlacement, AWideFontWidensTheWindowPastTheProgram) {
    const QRect Available(0, 0, 1280, 690);
    EXPECT_EQ(DefaultWindowGeometry(Available, 600).width(), 600);
    EXPECT_EQ(DefaultWindowGeometry(Available, 2000).width(), 1280 - 16);
    // The state's height likewise, up to the screen's.
    EXPECT_EQ(DefaultWindowGeometry(Available, 400, 650).height(), 650);
    EXPECT_EQ(DefaultWindowGeometry(Available, 400, 2000).height(), 690 - 40);
    EXPECT_EQ(DefaultWindowGeometry(QRect(0, 0, 1920, 1080), 400, 900).height(), 900);
    EXPECT_TRUE(PanesSideBySide(900, 400));
    EXPECT_FALSE(PanesSideBySide(738, 400));
}

// The layout must not widen the window past what was chosen for it.
TEST(BoardWindowPlacement, TheWindowOpensWhereChosen) {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    ASSERT_NE(Screen, nullptr);
    TBoardWindow Window("/dev/pts/test");
    const QRect Chosen = Window.geometry();
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    EXPECT_EQ(Window.geometry(), Chosen);
    const QRect Default = DefaultWindowGeometry(Screen->availableGeometry(), Window.PaneWidth());
    EXPECT_EQ(Chosen.topLeft(), Default.topLeft());
    EXPECT_EQ(Chosen.width(), Default.width());
    // Taller only for the state, and within the screen.
    EXPECT_GE(Chosen.height(), Default.height());
    EXPECT_LE(Chosen.bottom(), Screen->availableGeometry().bottom());
}

} // namespace
} // namespace tonvale::board
