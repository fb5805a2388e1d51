#pragma once

// What a second start of the program hands to the window that holds its
// port, and the window's answer: one line of JSON each, with a version and a
// size limit, so that anything else on the socket is told apart and dropped.
//
//     {"version":2,"device":"<32 hex digits>","request":"gains","gains":[60,-60,45],"mute":false}
//
// The device is the one the second start means (a digest of what tells it
// from every other device): a window that holds another refuses.

#include "device/result.h"
#include "device/simple232.h"
#include "ui/presets/preset_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tonvale {

inline constexpr int HandOverVersion = 2;
// A request is well under 150 bytes; anything longer is not one.
inline constexpr qsizetype MaxHandOverSize = 256;

enum class EHandOverRequest {
    Gains,    // take these gains as Load preset does
    SetUp,    // send the board the whole start-up again
    Raise,    // come to the front
    Identify, // pulse the mute three times
};

// What a hand-over calls the device Found: 32 hex digits, the same for
// every name that leads to it and different for every other device.
QString HandOverDevice(const TPortDevice& Found);

struct THandOver {
    QString Device; // HandOverDevice of the device meant
    EHandOverRequest Request = EHandOverRequest::Raise;
    TPresetGains Gains{}; // for Gains: tenths of a dB, -120 to 120
    bool Mute = false;    // mute afterwards (--mute)
};

// The request as one line, newline included.
QByteArray EncodeHandOver(const THandOver& HandOver);
// A line without its newline: the request, or why it is not a request of
// this version.
TResult<THandOver, QString> DecodeHandOver(QByteArrayView Line);

// The window's answer: done, or why not.
QByteArray EncodeHandOverAnswer(const QString& Refusal = {});
// Whether the window took it; when not, why not.
TResult<void, QString> DecodeHandOverAnswer(QByteArrayView Line);

} // namespace tonvale
