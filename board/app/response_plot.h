#pragma once

// Live plot of the committed bands' magnitude response in cascade, in dB over
// 20 Hz to 20 kHz on a logarithmic axis, each band faintly behind it, the
// three band frequencies marked and a banner while the board is muted. Its
// colours come from the palette and its margins from the font, so it reads
// in any theme and at any font size.

#include "board/decoder/board_events.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

namespace tonvale::board {

class TResponsePlot : public QWidget {
    Q_OBJECT

public:
    explicit TResponsePlot(QWidget* Parent = nullptr);

    void SetBands(const std::map<std::uint8_t, TBandCoeffs>& Bands);
    void SetMuted(bool Muted);
    const std::map<std::uint8_t, TBandCoeffs>& Bands() const { return FBands; }
    bool Muted() const { return FMuted; }
    // The dB span above and below 0 that the plot shows now.
    double DbRange() const { return FDbRange; }

    // A text as painted: where, and what.
    struct TLabel {
        QRectF Rect;
        QString Text;
    };
    // The axis and band labels that fit at the current size and font; none
    // overlaps another or the plot area, and all lie inside the widget.
    std::vector<TLabel> Labels() const;
    QRectF PlotArea() const;
    // The MUTED banner across the top of the plot area; empty when not muted.
    QRectF MuteBanner() const;
    // Where "no bands committed yet" stands, on the plot's own background so
    // that no line runs through it; empty once a band is committed.
    QRectF NoteArea() const;
    // Where a frequency lies across the widget.
    double XForFrequency(double Hz) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QString NoteText() const;
    double YForDb(double Db) const;
    void DrawGrid(QPainter& Painter) const;
    void DrawBandMarks(QPainter& Painter) const;
    void DrawCurves(QPainter& Painter) const;
    void DrawNotes(QPainter& Painter) const;

    std::map<std::uint8_t, TBandCoeffs> FBands;
    std::vector<double> FResponseDb;          // at FrequencyPoints log-spaced points
    std::vector<std::vector<double>> FBandDb; // each band's own, likewise
    double FDbRange = 18.0;
    bool FMuted = false;
};

} // namespace tonvale::board
