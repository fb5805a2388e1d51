#include "ui/boards/identify_pulses.h"

#include <QTimer>

namespace tonvale {

void PulseMute(QObject& Owner, const std::function<void(bool Muted)>& SetMute, bool Was,
               const std::function<void()>& Done) {
    const int Steps = IdentifyPulses * 2;
    for (int Step = 0; Step < Steps; ++Step)
        QTimer::singleShot(IdentifyPause * Step, &Owner,
                           [SetMute, Step] { SetMute(Step % 2 == 0); });
    QTimer::singleShot(IdentifyPause * Steps, &Owner, [SetMute, Was, Done] {
        SetMute(Was);
        if (Done)
            Done();
    });
}

} // namespace tonvale
