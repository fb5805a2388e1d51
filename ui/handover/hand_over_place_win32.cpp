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
TResult<THandOverName, QString> HandOverName(const QString& Device) {
    const QString User = qEnvironmentVariable("USERNAME");
    if (User.isEmpty())
        return THandOverText::tr("USERNAME is not set");
    return THandOverName{QStringLiteral("tonvale-%1-%2").arg(User, Device)};
}

TResult<void, QString> FreeHandOverPlace(const QString& /*Name*/) {
    return {};
}

bool PeerIsThisUser(qintptr /*Descriptor*/) {
    return true;
}

} // namespace tonvale
