#include "ui/handover/hand_over_place.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace tonvale {

namespace {
struct THandOverText {
    Q_DECLARE_TR_FUNCTIONS(HandOver)
};
} // namespace

// Pipe names are one namespace for the whole machine: the user's name keeps
// two users' windows apart, and the pipe's access (user only) keeps others
// out. A pipe goes with its server, so nothing is ever left stale.
std::optional<QString> HandOverName(const QString& Device, QString& Why) {
    const QString User = qEnvironmentVariable("USERNAME");
    if (User.isEmpty()) {
        Why = THandOverText::tr("USERNAME is not set");
        return std::nullopt;
    }
    return QStringLiteral("tonvale-%1-%2").arg(User, Device);
}

bool FreeHandOverPlace(const QString& /*Name*/, QString& /*Why*/) {
    return true;
}

bool PeerIsThisUser(qintptr /*Descriptor*/) {
    return true;
}

} // namespace tonvale
