#include "ui/boards/board_record.h"

#include "device/platform/com_port_name.h"
#include "ui/widgets/shown_text.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>

namespace tonvale {
namespace {

const QString NameKey = QStringLiteral("name");
const QString IdentityKey = QStringLiteral("identity");
const QString IdentityTextKey = QStringLiteral("identityText");
const QString LastPortKey = QStringLiteral("lastPort");
const QString GainsKey = QStringLiteral("gains");
const QString MuteKey = QStringLiteral("mute");
const QString StartWithLastKey = QStringLiteral("startWithLast");
const QString StartPresetKey = QStringLiteral("startPreset");
const QString MostBoostKey = QStringLiteral("mostBoost");

qsizetype Characters(const QString& Text) {
    return Text.toUcs4().size();
}

bool HasControl(const QString& Text) {
    for (const char32_t C : Text.toUcs4())
        if (QChar::category(C) == QChar::Other_Control || QChar::category(C) == QChar::Other_Format)
            return true;
    return false;
}

QString PortText(std::uint8_t Port) {
    return QString::fromStdString(ComPortName(Port));
}

std::optional<int> Tenths(const QJsonValue& Value, int Lowest, int Highest) {
    const double Number = Value.toDouble(1e9);
    if (!Value.isDouble() || Number != static_cast<int>(Number) || Number < Lowest ||
        Number > Highest)
        return std::nullopt;
    return static_cast<int>(Number);
}

std::optional<TBandTenths> GainsOf(const QJsonValue& Value) {
    const QJsonArray Array = Value.toArray();
    if (!Value.isArray() || Array.size() != 3)
        return std::nullopt;
    TBandTenths Gains{};
    for (qsizetype Band = 0; Band < 3; ++Band) {
        const auto Gain = Tenths(Array[Band], -MaxGainTenths, MaxGainTenths);
        if (!Gain)
            return std::nullopt;
        Gains[static_cast<std::size_t>(Band)] = *Gain;
    }
    return Gains;
}

} // namespace

bool SameBoardName(const QString& A, const QString& B) {
    return A.toCaseFolded() == B.toCaseFolded();
}

QString BoardNameProblem(const QString& Name, const std::vector<TBoardRecord>& Known,
                         const TBoardRecord* Self) {
    const qsizetype Length = Characters(Name);
    if (Length < 1 || Length > MaxBoardNameLength)
        return QObject::tr("a board's name has 1 to %1 characters, not %2")
            .arg(MaxBoardNameLength)
            .arg(Length);
    if (HasControl(Name))
        return QObject::tr("a board's name has no control characters");
    if (Name.trimmed() != Name)
        return QObject::tr("a board's name neither begins nor ends with a space");
    for (const TBoardRecord& Other : Known)
        if (&Other != Self && SameBoardName(Other.Name, Name))
            return QObject::tr("the name %1 is taken by another board (%2)").arg(Name, Other.Name);
    return {};
}

QString BoardIdentityOf(const TPortDevice& Found, std::uint8_t Port) {
    if (Found.Identity.Distinct)
        return QStringLiteral("identity ") + QString::fromStdString(Found.Identity.Key);
    return QStringLiteral("port ") + PortText(Port);
}

namespace {

// What people are told the device is: its own label, or whose terminal it is.
QString DeviceLabel(const TDeviceIdentity& Identity) {
    if (!Identity.TerminalOwner.empty())
        return QObject::tr("a terminal of user %1")
            .arg(QString::fromStdString(Identity.TerminalOwner));
    return QString::fromStdString(Identity.Label);
}

} // namespace

QString BoardIdentityText(const TPortDevice& Found, std::uint8_t Port) {
    // A USB adapter names itself: its serial number may hold anything.
    const QString Label = Escaped(DeviceLabel(Found.Identity));
    if (!Found.Identity.Distinct && Label.isEmpty())
        return QObject::tr("known by %1 alone").arg(PortText(Port));
    if (!Found.Identity.Distinct)
        return QObject::tr("%1, known by %2 alone").arg(Label, PortText(Port));
    return Label.isEmpty() ? Escaped(QString::fromStdString(Found.Identity.Key)) : Label;
}

QString BoostText(int Tenths) {
    return QStringLiteral("%1%2 dB")
        .arg(Tenths >= 0 ? QStringLiteral("+") : QString())
        .arg(Tenths / 10.0, 0, 'f', 1);
}

QJsonObject EncodeBoard(const TBoardRecord& Board) {
    QJsonObject Object{{NameKey, Board.Name},
                       {IdentityKey, Board.Identity},
                       {IdentityTextKey, Board.IdentityText},
                       {MuteKey, Board.Muted},
                       {StartWithLastKey, Board.StartWithLast},
                       {MostBoostKey, Board.MostBoostTenths}};
    if (Board.LastPort != 0)
        Object.insert(LastPortKey, PortText(Board.LastPort));
    if (Board.Gains)
        Object.insert(GainsKey,
                      QJsonArray{(*Board.Gains)[0], (*Board.Gains)[1], (*Board.Gains)[2]});
    if (!Board.StartPreset.isEmpty())
        Object.insert(StartPresetKey, Board.StartPreset);
    return Object;
}

TResult<TBoardRecord, QString> DecodeBoard(const QJsonObject& Object) {
    TBoardRecord Board;
    Board.Name = Object.value(NameKey).toString();
    if (const QString Problem = BoardNameProblem(Board.Name, {}); !Problem.isEmpty())
        return Problem;
    Board.Identity = Object.value(IdentityKey).toString();
    Board.IdentityText = Object.value(IdentityTextKey).toString();
    if (!Board.Identity.startsWith(QStringLiteral("identity ")) &&
        !Board.Identity.startsWith(QStringLiteral("port ")))
        return QObject::tr("%1 has no identity").arg(Board.Name);
    if (const QJsonValue Port = Object.value(LastPortKey); !Port.isUndefined()) {
        const auto Number = ComPortNumber(Port.toString().toStdString());
        if (!Number)
            return QObject::tr("%1's last port is no port name").arg(Board.Name);
        Board.LastPort = *Number;
    }
    if (const QJsonValue Gains = Object.value(GainsKey); !Gains.isUndefined()) {
        Board.Gains = GainsOf(Gains);
        if (!Board.Gains)
            return QObject::tr("%1's gains are not three tenths of a dB from -120 to 120")
                .arg(Board.Name);
    }
    const auto Boost = Tenths(Object.value(MostBoostKey), 0, MaxGainTenths);
    if (!Boost)
        return QObject::tr("%1's most boost is not from 0 to 120 tenths of a dB").arg(Board.Name);
    Board.MostBoostTenths = *Boost;
    Board.Muted = Object.value(MuteKey).toBool(false);
    Board.StartWithLast = Object.value(StartWithLastKey).toBool(false);
    Board.StartPreset = Object.value(StartPresetKey).toString();
    return Board;
}

} // namespace tonvale
