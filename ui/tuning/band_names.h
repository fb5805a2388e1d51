#pragma once

// The bands as people read them, from their frequencies: "300 Hz", "1 kHz"
// and "3 kHz", or "300", "1k" and "3k" where the room is short.

#include <QString>

#include <cstddef>

namespace tonvale {

// Band counts from 0, in band order.
QString BandName(std::size_t Band);
QString ShortBandName(std::size_t Band);

} // namespace tonvale
