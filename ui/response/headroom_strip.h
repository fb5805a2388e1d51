#pragma once

// The strip under the response: the cascade's peak ("peak +8.3 dB at
// 1.2 kHz"), which A/B slot plays, and a warning when the peak is a boost
// the codec may clip, since the board has no preamp to take it back. Plain
// labels, so a screen reader reads them as they are shown.

#include "dsp/response_peak.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

namespace tonvale {

class THeadroomStrip final : public QWidget {
    Q_OBJECT

public:
    explicit THeadroomStrip(QWidget* Parent);
    void ShowPeak(const TResponsePeak& Peak);
    // Text shown or, hidden, keeping its room. The warning keeps its room
    // too: the strip keeps one height, so the plot above it does not jump
    // as the sweep crosses the warning's threshold.
    void ShowPlaying(const QString& Text, bool Shown);
    // The height that shows everything the strip may show at Width.
    int HeightFor(int Width) const;

    QLabel* const lbPeak;
    QLabel* const lbPlaying;
    QLabel* const lbClipWarning;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    // The peak and the slot side by side where they fit, else one under the
    // other; the warning under them.
    struct TPlaces {
        QRect Peak;
        QRect Playing;
        QRect Warning;
    };
    TPlaces PlacesFor(int Width) const;
    void Place();
};

// The peak as the window shows it, in tenths of a dB.
int PeakTenths(const TResponsePeak& Peak);
// "peak +8.3 dB at 1.2 kHz", "peak -0.1 dB at 20.0 kHz"; "peak 0.0 dB", with
// no frequency, when it rounds to 0.
QString PeakText(const TResponsePeak& Peak);
// More boost than the codec takes with room to spare: above 6.0 dB as shown.
bool MayClip(const TResponsePeak& Peak);

} // namespace tonvale
