#pragma once

// A gain as a person types it: in the user's locale ("-4,5" in German), and
// with "." as the decimal sign too where it cannot be read as anything else;
// a "dB" behind it may stay. Rounded as presets are (to 0.1 dB, halfway away
// from zero) and refused, with the kind of fault, when it is not a number or
// lies outside the range. Qt Core only.

#include "dsp/gain_decimal.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace tonvale {

enum class ETypedGainFault {
    None,
    Empty,
    NotANumber,
    OtherDecimalSign, // "1,5" where the decimal sign is "."
    Ambiguous,        // "1.500" where "." groups thousands: 1.5 or 1500?
    OutOfRange,
};

struct TTypedGain {
    std::optional<int> Tenths; // set exactly when Fault is None
    ETypedGainFault Fault = ETypedGainFault::Empty;
    bool Rounded = false; // Tenths is not what was typed, but the nearest step to it
};

TTypedGain ReadTypedGain(const QString& Text, const QLocale& Locale, const TGainRange& Range = {});

// The gain as a field shows it, in the locale: "-4,5 dB".
QString TypedGainText(int Tenths, const QLocale& Locale);

} // namespace tonvale
