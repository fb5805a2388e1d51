#pragma once

// The board's window: mute in plain sight, the response of the committed
// bands, the state in full and a log of every decoded event.

#include "board/decoder/board.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTimer;

namespace tonvale::board {

class TResponsePlot;

// Where the board's window opens on a screen whose free area is Available:
// at its left, beside the program's window centred on it, so that both can
// be seen at once, and at least PaneWidth wide, what one text pane needs at
// the font in use, and at least NeededHeight high, what its state needs,
// where the screen has room. On a screen too small for both it may overlap.
// The rectangle is the client area; room is left for frames.
QRect DefaultWindowGeometry(const QRect& Available, int PaneWidth, int NeededHeight = 0);

// Whether a window Width wide has room for the state and the log side by
// side; otherwise the log goes under the state.
bool PanesSideBySide(int Width, int PaneWidth);

class TBoardWindow : public QWidget {
    Q_OBJECT

public:
    explicit TBoardWindow(const QString& LinePath, QWidget* Parent = nullptr);

    const TBoard& Board() const { return FBoard; }
    // What the state pane needs to show its lines whole at the window's font.
    int PaneWidth() const;
    // The height of the state's box that shows StateLinesToShow() lines.
    int StateBoxHeight() const;
    // Opens on a screen whose free area is Available, the primary screen's
    // unless told: beside the program, with the state's lines in sight.
    void PlaceOn(const QRect& Available);

public slots:
    // Decodes bytes from the line and shows what they did.
    void HandleBytes(const QByteArray& Bytes);
    void HandleLineClosed();
    // Rewrites the state text now; otherwise it follows within 100 ms.
    void RefreshState();

private:
    void BuildLayout();
    void PlaceBesideProgram();
    void LogEvents(const std::vector<TBoardEvent>& Events);
    void FollowLog();
    void ShowMute();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TBoard FBoard;
    QString FLinePath;
    QLabel* FLineLabel = nullptr;
    QLabel* FMuteLabel = nullptr;
    TResponsePlot* FPlot = nullptr;
    QPlainTextEdit* FStateText = nullptr;
    QPlainTextEdit* FLog = nullptr;
    QSplitter* FSplitter = nullptr; // the plot above the panes
    QSplitter* FPanes = nullptr;
    QTimer* FRefreshTimer = nullptr;
    bool FStateDirty = false;
    // The log shows its newest line, and keeps doing so through new lines
    // and resizes until the reader scrolls away from the end.
    bool FFollowLog = true;
    bool FAppending = false; // the log's own scrolling while lines go in
    // The last logged event was a codec write: the program's set-up runs.
    bool FInCodecSetup = false;
};

} // namespace tonvale::board
