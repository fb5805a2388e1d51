#pragma once

// A measurement of the board as the response window shows it, in plain data
// only: the window draws and saves it without the measurement's own code,
// its audio files or the sound card.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace tonvale {

struct TMeasuredOverlay {
    // The measured curve, smoothed for display, on Hz (rising).
    std::vector<double> Hz;
    std::vector<double> Db;
    // The gains that were sent while it was measured, in tenths of a dB.
    std::array<int, 3> SentTenths{};
    // The verdict in words, and the figures behind it.
    QString Verdict;
    QString Figures;
    // What the saves write: a graphic curve that Import and fit reads
    // again, and CSV.
    QByteArray GraphicCurve;
    QByteArray Csv;
    // Where the save dialogs start: the recording's folder.
    QString Folder;
};

} // namespace tonvale
