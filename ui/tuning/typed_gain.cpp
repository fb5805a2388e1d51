#include "ui/tuning/typed_gain.h"

#include <string>

namespace tonvale {

namespace {

const QString Unit = QStringLiteral("dB");
constexpr char16_t MinusSign = u'\u2212';

TTypedGain Refused(ETypedGainFault Fault) {
    return {std::nullopt, Fault, false};
}

// The sign as any locale writes it, taken off the front.
char TakeSign(QStringView& Text, const QLocale& Locale) {
    for (const QString& Minus : {Locale.negativeSign(), QStringLiteral("-"), QString(MinusSign)})
        if (!Minus.isEmpty() && Text.startsWith(Minus)) {
            Text = Text.mid(Minus.size());
            return '-';
        }
    for (const QString& Plus : {Locale.positiveSign(), QStringLiteral("+")})
        if (!Plus.isEmpty() && Text.startsWith(Plus)) {
            Text = Text.mid(Plus.size());
            return '+';
        }
    return 0;
}

// "1.500" where "." groups thousands: one to three digits, a dot, three.
bool CouldBeGrouped(const std::string& Digits, std::size_t Dot) {
    return Dot >= 1 && Dot <= 3 && Digits.size() - Dot - 1 == 3;
}

} // namespace

TTypedGain ReadTypedGain(const QString& Text, const QLocale& Locale, const TGainRange& Range) {
    QStringView Body = QStringView(Text).trimmed();
    if (Body.endsWith(Unit, Qt::CaseInsensitive))
        Body = Body.chopped(Unit.size()).trimmed();
    if (Body.isEmpty())
        return Refused(ETypedGainFault::Empty);
    std::string Decimal;
    if (const char Sign = TakeSign(Body, Locale); Sign != 0)
        Decimal += Sign;
    const QString Point = Locale.decimalPoint();
    std::string Digits; // without the sign, with "." for the decimal sign
    std::size_t Dot = std::string::npos;
    bool TypedDot = false;
    while (!Body.isEmpty()) {
        const QChar C = Body.front();
        if (C.isDigit()) {
            Digits += static_cast<char>('0' + C.digitValue());
            Body = Body.mid(1);
        } else if (Dot == std::string::npos && Body.startsWith(Point)) {
            Dot = Digits.size();
            Digits += '.';
            Body = Body.mid(Point.size());
        } else if (Dot == std::string::npos && C == u'.') {
            Dot = Digits.size();
            TypedDot = true;
            Digits += '.';
            Body = Body.mid(1);
        } else {
            const bool OtherSign =
                C == u',' || C == u'.' || Body.startsWith(Locale.groupSeparator());
            return Refused(OtherSign && Dot == std::string::npos ? ETypedGainFault::OtherDecimalSign
                                                                 : ETypedGainFault::NotANumber);
        }
    }
    if (TypedDot && Locale.groupSeparator() == QStringLiteral(".") && CouldBeGrouped(Digits, Dot))
        return Refused(ETypedGainFault::Ambiguous);
    const TDecimalGain Taken = TenthsOfDecimal(Decimal + Digits, Range);
    switch (Taken.Result) {
    case EDecimalGain::Taken:
        return {Taken.Tenths, ETypedGainFault::None, Taken.Rounded};
    case EDecimalGain::OutOfRange:
        return Refused(ETypedGainFault::OutOfRange);
    case EDecimalGain::NotANumber:
        break;
    }
    return Refused(ETypedGainFault::NotANumber);
}

QString TypedGainText(int Tenths, const QLocale& Locale) {
    return Locale.toString(Tenths / static_cast<double>(TenthsPerDb), 'f', 1) + u' ' + Unit;
}

} // namespace tonvale
