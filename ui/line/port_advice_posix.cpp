#include "ui/line/port_error_text.h"

#include <QCoreApplication>

namespace tonvale {

namespace {
struct TAdviceText {
    Q_DECLARE_TR_FUNCTIONS(PortAdvice)
};
} // namespace

QString NoPortsAdvice() {
    return TAdviceText::tr(
        "Check that the adapter is plugged in, that you are in the dialout group "
        "(sudo adduser $USER dialout, then log out and in again), and, for a "
        "device of another name, that TONVALE_COMn names it (for example "
        "TONVALE_COM1=/dev/ttyUSB0).");
}

} // namespace tonvale
