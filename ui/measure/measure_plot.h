#pragma once

// The measured curve over the predicted one: 20 Hz to 20 kHz on a
// logarithmic axis in dB, the curve of the gains that were sent as a dashed
// line, the measured one (smoothed to 1/12 octave) strong over it, and the
// verdict's range (50 Hz to 16 kHz) left unshaded. Colours from the palette,
// margins from the font.

#include <QWidget>

#include <vector>

namespace tonvale {

class TMeasurePlot final : public QWidget {
    Q_OBJECT

public:
    explicit TMeasurePlot(QWidget* Parent);

    // Both on the same frequencies; Measured empty for none yet.
    void SetCurves(std::vector<double> Hz, std::vector<double> PredictedDb,
                   std::vector<double> MeasuredDb);
    const std::vector<double>& MeasuredDb() const { return FMeasuredDb; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QRectF PlotArea() const;
    void DrawCurve(QPainter& Painter, const QRectF& Area, const std::vector<double>& Db) const;

    std::vector<double> FHz, FPredictedDb, FMeasuredDb;
};

} // namespace tonvale
