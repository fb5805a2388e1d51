#pragma once

// Live plot of the committed bands' magnitude response in cascade, in dB over
// 20 Hz to 20 kHz on a logarithmic axis, with the three band frequencies
// marked and mute written across it.

#include "board/decoder/board_events.h"

#include <QWidget>

#include <cstdint>
#include <map>

namespace tonvale::board {

class TResponsePlot : public QWidget {
    Q_OBJECT

public:
    explicit TResponsePlot(QWidget* Parent = nullptr);

    void setBands(const std::map<std::uint8_t, TBandCoeffs>& Bands);
    void setMuted(bool Muted);
    const std::map<std::uint8_t, TBandCoeffs>& bands() const { return FBands; }
    bool muted() const { return FMuted; }
    // The dB span above and below 0 that the plot shows now.
    double dbRange() const { return FDbRange; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QRectF plotArea() const;
    double xForFrequency(double Hz) const;
    double yForDb(double Db) const;
    void drawGrid(QPainter& Painter) const;
    void drawBandMarks(QPainter& Painter) const;
    void drawCurve(QPainter& Painter) const;
    void drawNotes(QPainter& Painter) const;

    std::map<std::uint8_t, TBandCoeffs> FBands;
    std::vector<double> FResponseDb; // at FrequencyPoints log-spaced points
    double FDbRange = 18.0;
    bool FMuted = false;
};

} // namespace tonvale::board
