#include "board/app/line_reader.h"

#include <QSocketNotifier>

#include <string>

namespace tonvale::board {

TLineReader::TLineReader(TBoardLine& Line, QObject* Parent)
    : QObject(Parent), FLine(Line),
      FNotifier(new QSocketNotifier(Line.Descriptor(), QSocketNotifier::Read, this)) {
    connect(FNotifier, &QSocketNotifier::activated, this, &TLineReader::HandleReadable);
    if (Line.PeerWatchDescriptor() >= 0) {
        auto* PeerWatch =
            new QSocketNotifier(Line.PeerWatchDescriptor(), QSocketNotifier::Read, this);
        connect(PeerWatch, &QSocketNotifier::activated, this, [this] { FLine.HandlePeerWatch(); });
    }
}

void TLineReader::HandleReadable() {
    std::string Bytes;
    switch (FLine.Read(Bytes)) {
    case TBoardLine::EReadResult::Data:
        emit BytesArrived(QByteArray(Bytes.data(), qsizetype(Bytes.size())));
        break;
    case TBoardLine::EReadResult::Nothing:
        break;
    case TBoardLine::EReadResult::Closed:
        // A line that has gone stays readable; stop listening to it.
        FNotifier->setEnabled(false);
        emit LineClosed();
        break;
    }
}

} // namespace tonvale::board
