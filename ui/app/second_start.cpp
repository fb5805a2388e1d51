#include "ui/app/second_start.h"

#include "device/simple232.h"
#include "ui/app/console.h"
#include "ui/handover/hand_over_client.h"
#include "ui/presets/start_gains.h"

#include <QCoreApplication>

namespace tonvale {
namespace {

struct TSecondStartText {
    Q_DECLARE_TR_FUNCTIONS(SecondStart)
};

QString Done(const THandOver& HandOver) {
    switch (HandOver.Request) {
    case EHandOverRequest::Gains:
        return TSecondStartText::tr("the window took the preset's gains");
    case EHandOverRequest::SetUp:
        return TSecondStartText::tr("the window set the board up again");
    case EHandOverRequest::Raise:
        break;
    }
    return TSecondStartText::tr("the window came to the front");
}

} // namespace

// The preset (or the fit) is read here, and only its gains go: the window
// need not be able to read the file, and a refused one changes nothing there.
std::optional<int> HandOverToWindow(const TStartOptions& Start) {
    const auto Port = static_cast<std::uint8_t>(Start.Port);
    THandOverClient Client;
    if (Port == 0 || !Client.Connect(Port))
        return std::nullopt;
    THandOver HandOver;
    HandOver.Mute = Start.Mute;
    HandOver.Request = Start.Apply ? EHandOverRequest::SetUp : EHandOverRequest::Raise;
    const TStartGains Named = ReadStartGains(Start.PresetPath, Start.FitPath);
    if (!Named.Refusal.isEmpty()) {
        PrintLine(stderr, Named.Refusal);
        return 1;
    }
    if (Named.Gains) {
        HandOver.Request = EHandOverRequest::Gains;
        HandOver.Gains = *Named.Gains;
    }
    const QString Name = QString::fromStdString(ComPortName(Port));
    QString Why;
    if (!Client.Send(HandOver, Why)) {
        PrintLine(stderr,
                  TSecondStartText::tr("%1 is held by a Tonvale window, and the hand-over to it "
                                       "failed: %2")
                      .arg(Name, Why));
        return 1;
    }
    PrintLine(stdout,
              TSecondStartText::tr("%1 is held by a Tonvale window: %2").arg(Name, Done(HandOver)));
    return 0;
}

} // namespace tonvale
