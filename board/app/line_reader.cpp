#include "board/app/line_reader.h"

#include <QSocketNotifier>

#include <string>

namespace tonvale::board {

TLineReader::TLineReader(TBoardLine& Line, QObject* Parent)
    : QObject(Parent), FLine(Line),
      FNotifier(new QSocketNotifier(Line.Descriptor(), QSocketNotifier::Read, this)) {
    connect(FNotifier, &QSocketNotifier::activated, this, &TLineReader::handleReadable);
    if (Line.PeerWatchDescriptor() >= 0) {
        auto* PeerWatch =
            new QSocketNotifier(Line.PeerWatchDescriptor(), QSocketNotifier::Read, this);
        connect(PeerWatch, &QSocketNotifier::activated, this, [this] { FLine.HandlePeerWatch(); });
    }
}

void TLineReader::handleReadable() {
    std::string Bytes;
    switch (FLine.Read(Bytes)) {
    case TBoardLine::EReadResult::Data:
        emit bytesArrived(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
        break;
    case TBoardLine::EReadResult::Nothing:
        break;
    case TBoardLine::EReadResult::Closed:
        // A line that has gone stays readable; stop listening to it.
        FNotifier->setEnabled(false);
        emit lineClosed();
        break;
    }
}

} // namespace tonvale::board
