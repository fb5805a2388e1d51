#include "ui/line/port_error_text.h"

#include <QCoreApplication>

namespace tonvale {

namespace {
struct TAdviceText {
    Q_DECLARE_TR_FUNCTIONS(PortAdvice)
};
} // namespace

QString NoPortsAdvice() {
    return TAdviceText::tr("Check that the adapter is plugged in and that Device Manager lists it "
                           "under Ports (COM & LPT), with its COM number.");
}

} // namespace tonvale
