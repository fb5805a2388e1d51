#include "ui/handover/hand_over_server.h"

#include "ui/handover/hand_over_place.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcHandOver, "tonvale.handover", QtInfoMsg)

namespace tonvale {
namespace {

// A client that has not sent its request by then is not one of ours.
constexpr int RequestTimeMs = 2000;
// Connections beyond these wait for the next ones to end.
constexpr int PendingConnections = 4;
// Connections open at once; any beyond are closed as they come, so that a
// flood cannot take the process's last descriptors.
constexpr int MaxClients = 16;
// A server that an error closed (Qt closes it when an accept fails, and
// says nothing) is looked for this long after a connection, and otherwise
// at this pace while it should listen.
constexpr int CheckSoonMs = 1000;
constexpr int CheckEveryMs = 5000;

} // namespace

THandOverServer::THandOverServer(QObject* Parent, THandler Handler)
    : QObject(Parent), FServer(new QLocalServer(this)), FCheck(new QTimer(this)),
      FHandler(std::move(Handler)) {
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    FServer->setMaxPendingConnections(PendingConnections);
    connect(FServer, &QLocalServer::newConnection, this, &THandOverServer::Accept);
    connect(FCheck, &QTimer::timeout, this, &THandOverServer::CheckListening);
}

void THandOverServer::Serve(const QString& Device, std::uint8_t Port) {
    FPort = Port;
    if (Device == FDevice && (Device.isEmpty() || FServer->isListening()))
        return;
    FServer->close();
    FCheck->stop();
    FDevice = Device;
    FBroken = false;
    if (!Device.isEmpty())
        Listen();
}

// An error ends the server without a signal: it is found here, logged once,
// and listened for again, with the same checks, until that works.
void THandOverServer::CheckListening() {
    if (FDevice.isEmpty())
        return;
    if (FServer->isListening()) {
        FCheck->start(CheckEveryMs);
        return;
    }
    if (!FBroken)
        qCWarning(lcHandOver).noquote() << "COM" + QString::number(FPort) +
                                               ": the hand-over server stopped (" +
                                               FServer->errorString() + "); listening again";
    Listen();
}

// A socket left by a window that was killed answers nobody: it is replaced.
// One that answers belongs to a window that is still there, and anything
// else at the name is not ours to remove.
void THandOverServer::Listen() {
    const std::uint8_t Port = FPort;
    const auto Name = HandOverName(FDevice);
    const auto Free = Name ? FreeHandOverPlace(Name.Value().Name) : TResult<void, QString>();
    if (Name && Free && FServer->listen(Name.Value().Name)) {
        if (std::exchange(FBroken, false))
            qCInfo(lcHandOver).noquote()
                << "COM" + QString::number(Port) + ": the hand-over server listens again";
        FCheck->start(CheckEveryMs);
        return;
    }
    const QString Why = !Name ? Name.Error() : !Free ? Free.Error() : FServer->errorString();
    // Once for each time it stops working. A lack of descriptors passes, so
    // that is tried again; anything else at the name stays until the next
    // Serve.
    if (!std::exchange(FBroken, true))
        qCWarning(lcHandOver).noquote()
            << "COM" + QString::number(Port) + ": no hand-over from a second start:" << Why;
    if (FServer->serverError() == QAbstractSocket::SocketResourceError)
        FCheck->start(CheckEveryMs);
    else
        FCheck->stop();
}

void THandOverServer::Accept() {
    FCheck->start(CheckSoonMs);
    while (QLocalSocket* Client = FServer->nextPendingConnection()) {
        if (FClients >= MaxClients) {
            if (!std::exchange(FFull, true))
                qCWarning(lcHandOver).noquote() << "hand-over requests are dropped: more than"
                                                << MaxClients << "connections at once";
            Client->abort();
            delete Client;
            continue;
        }
        ++FClients;
        // Not on this: the request's end disconnects the client from this,
        // and the count must still go down when the client goes.
        connect(Client, &QObject::destroyed, FServer, [this] {
            if (--FClients < MaxClients)
                FFull = false;
        });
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
    const auto HandOver = DecodeHandOver(Line);
    if (!HandOver)
        return Drop(Client, HandOver.Error());
    disconnect(Client, nullptr, this, nullptr);
    qDeleteAll(Client->findChildren<QTimer*>());
    Client->write(EncodeHandOverAnswer(FHandler(HandOver.Value())));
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
