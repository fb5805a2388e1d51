#include "ui/port_dialog/last_port.h"

#include "device/simple232.h"
#include "ui/files/user_settings.h"
#include "ui/port_dialog/comselect.h"

#include <QString>

namespace tonvale {

namespace {

const QString LastPortKey = QStringLiteral("LastPort");

} // namespace

std::optional<std::int32_t> LastChosenPort() {
    const auto Settings = OpenUserSettings();
    if (!Settings)
        return std::nullopt;
    const QString Name = Settings->value(LastPortKey).toString();
    if (const auto Number = ComPortNumber(Name.toStdString()))
        return *Number;
    return std::nullopt;
}

void RememberChosenPort(std::int32_t Port) {
    if (const auto Settings = OpenUserSettings())
        Settings->setValue(LastPortKey,
                           QString::fromStdString(ComPortName(static_cast<std::uint8_t>(Port))));
}

// A remembered port that is not listed falls back to the first item, which
// is port 1 whenever port 1 is listed, as the dialog does for any port.
bool SelectRememberedPort(std::int32_t& Port, std::int32_t& Baud) {
    if (Port == 0)
        Port = LastChosenPort().value_or(1);
    if (!SelectComPort(Port, Baud))
        return false;
    RememberChosenPort(Port);
    return true;
}

} // namespace tonvale
