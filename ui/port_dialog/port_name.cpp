#include "ui/port_dialog/port_name.h"

#include <QString>

namespace tonvale {

std::optional<std::uint8_t> PortNumberOf(QStringView Name) {
    if (!Name.startsWith(QLatin1StringView("COM"), Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView Digits = Name.mid(3);
    if (Digits.isEmpty() || Digits.size() > 3 || Digits.front() == u'0')
        return std::nullopt;
    for (const QChar C : Digits)
        if (C < u'0' || C > u'9')
            return std::nullopt;
    const int Number = Digits.toInt();
    if (Number > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(Number);
}

} // namespace tonvale
