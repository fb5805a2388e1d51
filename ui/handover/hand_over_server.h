#pragma once

// The window's end of the hand-over: while the window holds COMn it listens
// where a second start for COMn looks (hand_over_place.h), takes one request
// per connection, checks it and answers once it has been carried out.
// Anything malformed, too long, of another version or from another user is
// dropped with one log line (category tonvale.handover) and changes nothing.
// At most 16 connections are open at once (the ones beyond are closed as
// they come), and a server that an error closed (out of descriptors) is
// logged and listens again.

#include "ui/handover/hand_over_message.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace tonvale {

class THandOverServer final : public QObject {
    Q_OBJECT

public:
    // Carries out a request; an empty result is done, otherwise why not.
    using THandler = std::function<QString(const THandOver& HandOver)>;

    THandOverServer(QObject* Parent, THandler Handler);

    // Listens for Device (HandOverDevice) from now on, which is on COM<Port>
    // (for the log); an empty Device stops listening.
    void Serve(const QString& Device, std::uint8_t Port);

private:
    void Listen();
    void CheckListening();
    void Accept();
    void Read(QLocalSocket* Client);
    void Drop(QLocalSocket* Client, const QString& Why);

    QLocalServer* const FServer;
    QTimer* const FCheck; // looks whether an error closed the server
    THandler FHandler;
    QString FDevice;
    std::uint8_t FPort = 0;
    int FClients = 0;     // connections open now
    bool FFull = false;   // the bound was met, and said so
    bool FBroken = false; // the server does not listen, and said so
};

} // namespace tonvale
