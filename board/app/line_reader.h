#pragma once

// Hands what arrives on the board's line to the event loop.

#include "board/app/board_line.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace tonvale::board {

class TLineReader : public QObject {
    Q_OBJECT

public:
    // Line must outlive the reader.
    TLineReader(TBoardLine& Line, QObject* Parent);

signals:
    void BytesArrived(const QByteArray& Bytes);
    void LineClosed();

private:
    void HandleReadable();

    TBoardLine& FLine;
    QSocketNotifier* FNotifier;
};

} // namespace tonvale::board
