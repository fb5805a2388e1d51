#pragma once

// Identify: three short mute pulses (mute on, 0.3 s, mute off, 0.3 s), then
// the mute the board had, so that a person hears which board it is.

#include <QObject>

#include <chrono>
#include <functional>

namespace tonvale {

inline constexpr int IdentifyPulses = 3;
inline constexpr std::chrono::milliseconds IdentifyPause{300};

// Sends the pulses through SetMute from Owner's event loop, then Was; Done
// afterwards. Nothing more is sent once Owner is destroyed.
void PulseMute(QObject& Owner, const std::function<void(bool Muted)>& SetMute, bool Was,
               const std::function<void()>& Done = {});

} // namespace tonvale
