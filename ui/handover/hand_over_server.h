#pragma once

// The window's end of the hand-over: while the window holds a device it
// listens where a second start for that device looks (hand_over_place.h), whatever its COM
// number, takes one request
// per connection, checks it and answers once it has been carried out.
// Anything malformed, too long, of another version or from another user is
// dropped with one log line (category tonvale.handover) and changes nothing.

#include "ui/handover/hand_over_message.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace tonvale {

class THandOverServer final : public QObject {
    Q_OBJECT

public:
    // Carries out a request; an empty result is done, otherwise why not.
    using THandler = std::function<QString(const THandOver& HandOver)>;

    THandOverServer(QObject* Parent, THandler Handler);

    // Listens for Device (HandOverDevice) from now on; empty stops listening.
    void Serve(const QString& Device);

private:
    void Listen(const QString& Device);
    void Accept();
    void Read(QLocalSocket* Client);
    void Drop(QLocalSocket* Client, const QString& Why);

    QLocalServer* const FServer;
    THandler FHandler;
    QString FDevice;
};

} // namespace tonvale
