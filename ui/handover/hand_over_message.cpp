#include "ui/handover/hand_over_message.h"

#include "dsp/equalizer_numbers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

namespace tonvale {
namespace {

struct THandOverText {
    Q_DECLARE_TR_FUNCTIONS(HandOver)
};

const QString VersionKey = QStringLiteral("version");
const QString RequestKey = QStringLiteral("request");
const QString GainsKey = QStringLiteral("gains");
const QString MuteKey = QStringLiteral("mute");
const QString RefusedKey = QStringLiteral("refused");
const QString DeviceKey = QStringLiteral("device");
constexpr qsizetype DeviceDigits = 32;

bool IsDeviceText(const QString& Text) {
    static const QRegularExpression Form(QStringLiteral("^[0-9a-f]{32}$"));
    return Form.match(Text).hasMatch();
}

QString RequestName(EHandOverRequest Request) {
    switch (Request) {
    case EHandOverRequest::Gains:
        return QStringLiteral("gains");
    case EHandOverRequest::SetUp:
        return QStringLiteral("setup");
    case EHandOverRequest::Identify:
        return QStringLiteral("identify");
    case EHandOverRequest::Raise:
        break;
    }
    return QStringLiteral("raise");
}

std::optional<EHandOverRequest> RequestNamed(const QString& Name) {
    for (const auto Request : {EHandOverRequest::Gains, EHandOverRequest::SetUp,
                               EHandOverRequest::Raise, EHandOverRequest::Identify})
        if (RequestName(Request) == Name)
            return Request;
    return std::nullopt;
}

QByteArray Line(const QJsonObject& Object) {
    return QJsonDocument(Object).toJson(QJsonDocument::Compact) + '\n';
}

// A JSON object of this version, or why not.
TResult<QJsonObject, QString> VersionedObject(QByteArrayView Line) {
    if (Line.size() > MaxHandOverSize)
        return THandOverText::tr("longer than %1 bytes").arg(MaxHandOverSize);
    QJsonParseError Error{};
    const QJsonDocument Document = QJsonDocument::fromJson(Line.toByteArray(), &Error);
    if (Error.error != QJsonParseError::NoError || !Document.isObject())
        return THandOverText::tr("not a JSON object");
    const QJsonObject Object = Document.object();
    const QJsonValue Version = Object.value(VersionKey);
    if (!Version.isDouble() || Version.toDouble() != HandOverVersion)
        return THandOverText::tr("version %1, not %2")
            .arg(Version.isDouble() ? QString::number(Version.toDouble())
                                    : THandOverText::tr("missing"))
            .arg(HandOverVersion);
    return Object;
}

// Three whole numbers from -120 to 120.
std::optional<TPresetGains> GainsOf(const QJsonValue& Value) {
    const QJsonArray Array = Value.toArray();
    if (!Value.isArray() || Array.size() != 3)
        return std::nullopt;
    TPresetGains Gains{};
    for (qsizetype Band = 0; Band < Array.size(); ++Band) {
        const double Gain = Array[Band].toDouble(1e9);
        if (!Array[Band].isDouble() || Gain != static_cast<int>(Gain) || Gain < -MaxGainTenths ||
            Gain > MaxGainTenths)
            return std::nullopt;
        Gains[static_cast<std::size_t>(Band)] = static_cast<int>(Gain);
    }
    return Gains;
}

} // namespace

QString HandOverDevice(const TPortDevice& Found) {
    const QByteArray Digest = QCryptographicHash::hash(
        QByteArray::fromStdString(SameDeviceKey(Found)), QCryptographicHash::Sha256);
    return QString::fromLatin1(Digest.toHex().left(DeviceDigits));
}

QByteArray EncodeHandOver(const THandOver& HandOver) {
    QJsonObject Object{{VersionKey, HandOverVersion},
                       {DeviceKey, HandOver.Device},
                       {RequestKey, RequestName(HandOver.Request)},
                       {MuteKey, HandOver.Mute}};
    if (HandOver.Request == EHandOverRequest::Gains)
        Object.insert(GainsKey,
                      QJsonArray{HandOver.Gains[0], HandOver.Gains[1], HandOver.Gains[2]});
    return Line(Object);
}

TResult<THandOver, QString> DecodeHandOver(QByteArrayView Text) {
    const auto Versioned = VersionedObject(Text);
    if (!Versioned)
        return Versioned.Error();
    const QJsonObject& Object = Versioned.Value();
    THandOver HandOver;
    const auto Request = RequestNamed(Object.value(RequestKey).toString());
    if (!Request)
        return THandOverText::tr("no request that this version knows");
    HandOver.Request = *Request;
    HandOver.Device = Object.value(DeviceKey).toString();
    if (!IsDeviceText(HandOver.Device))
        return THandOverText::tr("no device of 32 hex digits");
    const QJsonValue Mute = Object.value(MuteKey);
    if (!Mute.isUndefined() && !Mute.isBool())
        return THandOverText::tr("mute is not true or false");
    HandOver.Mute = Mute.toBool(false);
    if (HandOver.Request == EHandOverRequest::Gains) {
        const auto Gains = GainsOf(Object.value(GainsKey));
        if (!Gains)
            return THandOverText::tr("gains are not three tenths of a dB from -120 to 120");
        HandOver.Gains = *Gains;
    }
    return HandOver;
}

QByteArray EncodeHandOverAnswer(const QString& Refusal) {
    QJsonObject Object{{VersionKey, HandOverVersion}};
    if (!Refusal.isEmpty())
        Object.insert(RefusedKey, Refusal);
    return Line(Object);
}

TResult<void, QString> DecodeHandOverAnswer(QByteArrayView Text) {
    const auto Object = VersionedObject(Text);
    if (!Object)
        return THandOverText::tr("the window's answer is %1").arg(Object.Error());
    if (Object.Value().contains(RefusedKey))
        return Object.Value().value(RefusedKey).toString();
    return {};
}

} // namespace tonvale
