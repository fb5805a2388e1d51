#include "ui/presets/preset_text.h"

#include "ui/widgets/shown_text.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace tonvale {
namespace {

struct TPresetTextText {
    Q_DECLARE_TR_FUNCTIONS(PresetFile)
};

constexpr QByteArrayView Utf16LeBom("\xFF\xFE");
constexpr QByteArrayView Utf16BeBom("\xFE\xFF");

bool IsControl(char16_t C) {
    return (C < 0x20 && C != u'\t' && C != u'\n' && C != u'\r' && C != u'\f') || C == 0x7F;
}

// UTF-16 without a mark: its ASCII characters leave a zero byte in every
// other place.
bool LooksLikeBareUtf16(QByteArrayView Bytes) {
    qsizetype Even = 0;
    qsizetype Odd = 0;
    for (qsizetype I = 0; I < Bytes.size(); ++I)
        if (Bytes[I] == '\0')
            ++(I % 2 == 0 ? Even : Odd);
    return Bytes.size() >= 2 && (Even == 0) != (Odd == 0) && 4 * (Even + Odd) >= Bytes.size();
}

std::optional<qsizetype> FirstBinaryByte(QByteArrayView Bytes) {
    for (qsizetype I = 0; I < Bytes.size(); ++I)
        if (IsControl(static_cast<unsigned char>(Bytes[I])))
            return I;
    return std::nullopt;
}

QString Decode(QStringDecoder::Encoding Encoding, QByteArrayView Bytes, bool& Failed) {
    QStringDecoder Decoder = PresetDecoder(Encoding);
    QString Text = Decoder(Bytes);
    Failed = Decoder.hasError();
    return Text;
}

QStringList SplitLines(QString Text) {
    Text.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n"));
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(u'\r', u'\n');
    Text.replace(QChar(0x00A0), u' ');
    Text.replace(QChar(0x202F), u' ');
    return Text.split(u'\n');
}

TPresetText Refused(int Line, const QString& Reason) {
    return {{}, {Line, Reason, {}}};
}

TPresetText BinaryAt(qsizetype Byte) {
    return Refused(0, TPresetTextText::tr("the file holds binary data at byte %1").arg(Byte));
}

TPresetText FromUtf16(QByteArrayView Bytes, QStringDecoder::Encoding Encoding) {
    bool Failed = false;
    const QString Text = Decode(Encoding, Bytes.sliced(2), Failed);
    if (Failed)
        return Refused(0, TPresetTextText::tr("the file starts as UTF-16 but is not"));
    for (qsizetype I = 0; I < Text.size(); ++I)
        if (IsControl(Text[I].unicode()))
            return BinaryAt(2 + 2 * I);
    return {SplitLines(Text), {}};
}

} // namespace

TPresetText DecodePresetText(QByteArrayView Bytes) {
    if (Bytes.startsWith(Utf16LeBom))
        return FromUtf16(Bytes, QStringDecoder::Utf16LE);
    if (Bytes.startsWith(Utf16BeBom))
        return FromUtf16(Bytes, QStringDecoder::Utf16BE);
    Bytes = WithoutUtf8Bom(Bytes);
    if (const auto Binary = FirstBinaryByte(Bytes)) {
        if (LooksLikeBareUtf16(Bytes))
            return Refused(0, TPresetTextText::tr("the file is UTF-16 without a byte-order mark"));
        return BinaryAt(*Binary);
    }
    bool Failed = false;
    const QString Text = Decode(QStringDecoder::Utf8, Bytes, Failed);
    if (!Failed)
        return {SplitLines(Text), {}};
    return {SplitLines(QString::fromLatin1(Bytes)), {}, true};
}

QByteArrayView WithoutUtf8Bom(QByteArrayView Bytes) {
    constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");
    return Bytes.startsWith(Utf8Bom) ? Bytes.sliced(Utf8Bom.size()) : Bytes;
}

QStringDecoder PresetDecoder(QStringDecoder::Encoding Encoding) {
    return QStringDecoder(Encoding, QStringDecoder::Flag::Stateless |
                                        QStringDecoder::Flag::ConvertInitialBom);
}

QString QuotedLine(const QString& Line) {
    return EscapedCut(Line.trimmed());
}

} // namespace tonvale
