#include "ui/handover/hand_over_server.h"

#include "ui/handover/hand_over_place.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHandOver, "tonvale.handover", QtInfoMsg)

namespace tonvale {
namespace {

// A client that has not sent its request by then is not one of ours.
constexpr int RequestTimeMs = 2000;
// Connections beyond these wait for the next ones to end.
constexpr int PendingConnections = 4;

} // namespace

THandOverServer::THandOverServer(QObject* Parent, THandler Handler)
    : QObject(Parent), FServer(new QLocalServer(this)), FHandler(std::move(Handler)) {
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    FServer->setMaxPendingConnections(PendingConnections);
    connect(FServer, &QLocalServer::newConnection, this, &THandOverServer::Accept);
}

void THandOverServer::Serve(const QString& Device) {
    if (Device == FDevice && (Device.isEmpty() || FServer->isListening()))
        return;
    FServer->close();
    FDevice = Device;
    if (!Device.isEmpty())
        Listen(Device);
}

// A socket left by a window that was killed answers nobody: it is replaced.
// One that answers belongs to a window that is still there, and anything
// else at the name is not ours to remove.
void THandOverServer::Listen(const QString& Device) {
    QString Why;
    const auto Name = HandOverName(Device, Why);
    if (Name && FreeHandOverPlace(*Name, Why) && FServer->listen(*Name))
        return;
    if (Why.isEmpty())
        Why = FServer->errorString();
    qCWarning(lcHandOver).noquote() << "no hand-over from a second start:" << Why;
}

void THandOverServer::Accept() {
    while (QLocalSocket* Client = FServer->nextPendingConnection()) {
        connect(Client, &QLocalSocket::disconnected, Client, &QObject::deleteLater);
        if (!PeerIsThisUser(Client->socketDescriptor())) {
            Drop(Client, QStringLiteral("it comes from another user"));
            continue;
        }
        connect(Client, &QLocalSocket::readyRead, this, [this, Client] { Read(Client); });
        auto* Patience = new QTimer(Client);
        Patience->setSingleShot(true);
        connect(Patience, &QTimer::timeout, this, [this, Client] {
            Drop(Client, QStringLiteral("no request came within two seconds"));
        });
        Patience->start(RequestTimeMs);
        Read(Client);
    }
}

// One line per connection; nothing is read beyond the size limit.
void THandOverServer::Read(QLocalSocket* Client) {
    if (!Client->canReadLine()) {
        if (Client->bytesAvailable() > MaxHandOverSize)
            Drop(Client, QStringLiteral("longer than %1 bytes").arg(MaxHandOverSize));
        return;
    }
    QByteArray Line = Client->readLine(MaxHandOverSize + 2);
    if (!Line.endsWith('\n'))
        return Drop(Client, QStringLiteral("longer than %1 bytes").arg(MaxHandOverSize));
    Line.chop(1);
    QString Why;
    const auto HandOver = DecodeHandOver(Line, Why);
    if (!HandOver)
        return Drop(Client, Why);
    disconnect(Client, nullptr, this, nullptr);
    qDeleteAll(Client->findChildren<QTimer*>());
    Client->write(EncodeHandOverAnswer(FHandler(*HandOver)));
    Client->disconnectFromServer();
}

void THandOverServer::Drop(QLocalSocket* Client, const QString& Why) {
    if (Client->state() == QLocalSocket::UnconnectedState)
        return;
    qCWarning(lcHandOver).noquote() << "a hand-over request was dropped:" << Why;
    disconnect(Client, nullptr, this, nullptr);
    Client->abort();
    Client->deleteLater();
}

} // namespace tonvale
