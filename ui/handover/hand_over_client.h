#pragma once

// A second start's end of the hand-over: it finds the window of this user's
// that holds its device, if there is one, hands it a request and waits for
// its answer.

#include "ui/handover/hand_over_message.h"

#include <QLocalSocket>
#include <QString>

#include <cstdint>

namespace tonvale {

class THandOverClient {
public:
    // True when a window of this user's listens for Device (HandOverDevice).
    bool Connect(const QString& Device);
    // Hands HandOver over and waits until the window has carried it out, or
    // says why it did not.
    TResult<void, QString> Send(const THandOver& HandOver);

private:
    QLocalSocket FSocket;
};

} // namespace tonvale
