#include "ui/tuning/gain_scale.h"

#include <QLocale>

#include <array>
#include <charconv>

namespace tonvale {

double GainDb(int Position) {
    return static_cast<double>(TenthsAt(Position)) / TenthsPerDb;
}

float BandGain(int Position) {
    return GainOfTenths(TenthsAt(Position));
}

int PositionOfGain(double Db) {
    return PositionOfTenths(qRound(Db * TenthsPerDb));
}

// to_chars ignores the C locale, so only QLocale decides the separator.
QString GainLabel(float Gain) {
    std::array<char, 32> Text{};
    const auto Result = std::to_chars(Text.data(), Text.data() + Text.size(),
                                      static_cast<double>(Gain), std::chars_format::fixed, 1);
    QString Number = QString::fromLatin1(Text.data(), Result.ptr - Text.data());
    Number.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return Number + QStringLiteral("dB");
}

QString SpokenGain(int Position) {
    const QLocale Locale;
    const QString Number = Locale.toString(GainDb(Position), 'f', 1);
    return (Position < 0 ? Locale.positiveSign() + Number : Number) + QStringLiteral(" dB");
}

} // namespace tonvale
