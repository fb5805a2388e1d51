#include "ui/app/second_start.h"

#include "device/simple232.h"
#include "ui/app/console.h"
#include "ui/boards/board_place.h"
#include "ui/boards/most_boost.h"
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
    case EHandOverRequest::Identify:
        return TSecondStartText::tr("the window pulsed the board's mute three times");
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
    // Only the window that holds this very device is asked: one that holds
    // another device under the same number is none of ours.
    const auto Found = Port != 0 ? IdentifyComPort(Port) : std::nullopt;
    THandOverClient Client;
    if (!Found || !Client.Connect(HandOverDevice(*Found)))
        return std::nullopt;
    THandOver HandOver;
    HandOver.Device = HandOverDevice(*Found);
    HandOver.Mute = Start.Mute;
    HandOver.Request = Start.Identify ? EHandOverRequest::Identify
                       : Start.Apply  ? EHandOverRequest::SetUp
                                      : EHandOverRequest::Raise;
    const TStartGains Named = ReadStartGains(Start.PresetPath, Start.FitPath, Start.BoardMostBoost);
    if (!Named.Refusal.isEmpty()) {
        PrintLine(stderr, Named.Refusal);
        return 1;
    }
    if (Named.Gains) {
        HandOver.Request = EHandOverRequest::Gains;
        HandOver.Gains = *Named.Gains;
        const TBoardBook Book = TBoardBook::Load();
        if (const TBoardRecord* Board = BoardOfDevice(Book, *Found, Port)) {
            QStringList Held;
            HandOver.Gains =
                HoldAtMostBoost(HandOver.Gains, Board->MostBoostTenths, Board->Name, Held);
            for (const QString& Line : Held)
                PrintLine(stderr, Line);
        }
    }
    const QString Name = QString::fromStdString(ComPortName(Port));
    if (const auto Sent = Client.Send(HandOver); !Sent) {
        PrintLine(stderr,
                  TSecondStartText::tr("%1 is held by a Tonvale window, and the hand-over to it "
                                       "failed: %2")
                      .arg(Name, Sent.Error()));
        return 1;
    }
    PrintLine(stdout,
              TSecondStartText::tr("%1 is held by a Tonvale window: %2").arg(Name, Done(HandOver)));
    return 0;
}

} // namespace tonvale
