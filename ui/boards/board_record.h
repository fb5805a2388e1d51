#pragma once

// A board the user has named: what tells its adapter from any other, the
// name, the state it was last sent, how it starts and the most boost its
// speakers take. Kept in the board book (board_book.h).

#include "device/result.h"
#include "device/simple232.h"
#include "dsp/equalizer_numbers.h"
#include "ui/tuning/tuning_model.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tonvale {

inline constexpr int MaxBoardNameLength = 40;

struct TBoardRecord {
    QString Name;
    // What finds the board: "identity <key>" for an adapter with an identity
    // of its own, wherever it is plugged in; "port COM3" for a device known
    // by its port alone (a pseudo-terminal).
    QString Identity;
    // The same for people: "0403:6001 A50285BI", or "a terminal of user
    // ann, known by COM3 alone".
    QString IdentityText;
    std::uint8_t LastPort = 0;        // where it was last seen, 0 before
    std::optional<TBandTenths> Gains; // what it was last sent, in tenths of a dB
    bool Muted = false;
    bool StartWithLast = false;
    QString StartPreset;                 // a preset file its starts send, if any
    int MostBoostTenths = MaxGainTenths; // no band goes above this
};

// Why Name cannot name a board among Known (apart from the board Self, when
// it is renamed); empty when it can. 1 to 40 characters of any script, no
// control characters, unique without regard to case.
QString BoardNameProblem(const QString& Name, const std::vector<TBoardRecord>& Known,
                         const TBoardRecord* Self = nullptr);
bool SameBoardName(const QString& A, const QString& B);

// The identity a record keeps for the device found on Port.
QString BoardIdentityOf(const TPortDevice& Found, std::uint8_t Port);
QString BoardIdentityText(const TPortDevice& Found, std::uint8_t Port);

// "+6.0 dB" for 60.
QString BoostText(int Tenths);

QJsonObject EncodeBoard(const TBoardRecord& Board);
// The record, or why it is not a whole one.
TResult<TBoardRecord, QString> DecodeBoard(const QJsonObject& Object);

} // namespace tonvale
