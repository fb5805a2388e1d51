#include "ui/handover/hand_over_client.h"

#include "ui/handover/hand_over_place.h"

#include <QCoreApplication>

namespace tonvale {
namespace {

struct THandOverText {
    Q_DECLARE_TR_FUNCTIONS(HandOver)
};

// A socket file of a killed window refuses at once; a live window accepts
// at once.
constexpr int ConnectTimeMs = 1000;
// The window answers once the board has its bytes: a few band updates.
constexpr int AnswerTimeMs = 10000;

} // namespace

bool THandOverClient::Connect(const QString& Device) {
    const auto Name = HandOverName(Device);
    if (!Name)
        return false;
    FSocket.connectToServer(Name.Value().Name);
    return FSocket.waitForConnected(ConnectTimeMs);
}

TResult<void, QString> THandOverClient::Send(const THandOver& HandOver) {
    FSocket.write(EncodeHandOver(HandOver));
    if (!FSocket.waitForBytesWritten(ConnectTimeMs) && FSocket.bytesToWrite() > 0)
        return FSocket.errorString();
    while (!FSocket.canReadLine() && FSocket.bytesAvailable() <= MaxHandOverSize)
        if (!FSocket.waitForReadyRead(AnswerTimeMs))
            return THandOverText::tr("it did not answer");
    QByteArray Line = FSocket.readLine(MaxHandOverSize + 2);
    Line.chop(Line.endsWith('\n') ? 1 : 0);
    return DecodeHandOverAnswer(Line);
}

} // namespace tonvale
