#include "ui/measure/measured_curve_file.h"

#include "dsp/other_tool_curves.h"
#include "ui/files/user_files.h"

#include <QStringList>

#include <cstddef>
#include <vector>

namespace tonvale {

namespace {

QString Number(double Value, int Decimals) {
    const QString Text = QString::number(Value, 'f', Decimals);
    return Text == QStringLiteral("-0.00") || Text == QStringLiteral("-0.000") ? Text.mid(1) : Text;
}

// The smoothed curve at the grid's frequencies, from the fine grid, by
// interpolation in dB over log frequency.
std::vector<double> SmoothedOnGrid(const TMeasuredCurve& Curve, const std::vector<double>& Hz) {
    std::vector<TCurvePoint> Points;
    for (std::size_t K = 0; K < Curve.FineHz.size(); ++K)
        Points.push_back({Curve.FineHz[K], Curve.SmoothDb[K]});
    return GraphicResponseDb(Points, Hz);
}

} // namespace

QByteArray GraphicCurveText(const TMeasurement& Measurement) {
    const std::vector<double> Hz = FitFrequencies();
    QStringList Points;
    for (std::size_t K = 0; K < Hz.size(); ++K)
        Points << Number(Hz[K], 1) + QLatin1Char(' ') + Number(Measurement.Curve.GridDb[K], 2);
    return (QStringLiteral("# The board as measured") +
            (Measurement.Relative ? QStringLiteral(", relative to its flat reference")
                                  : QString()) +
            QStringLiteral("\nGraphicEQ: ") + Points.join(QStringLiteral("; ")) + QLatin1Char('\n'))
        .toUtf8();
}

QByteArray CsvText(const TMeasurement& Measurement) {
    const std::vector<double> Hz = FitFrequencies();
    const std::vector<double> Smoothed = SmoothedOnGrid(Measurement.Curve, Hz);
    QString Text = QStringLiteral("frequency_hz,measured_db,smoothed_db,predicted_db,error_db\n");
    for (std::size_t K = 0; K < Hz.size(); ++K)
        Text += QStringList{Number(Hz[K], 2), Number(Measurement.Curve.GridDb[K], 3),
                            Number(Smoothed[K], 3), Number(Measurement.Verdict.PredictedDb[K], 3),
                            Number(Measurement.Verdict.ErrorDb[K], 3)}
                    .join(QLatin1Char(',')) +
                QLatin1Char('\n');
    return Text.toUtf8();
}

TMeasuredOverlay OverlayOf(const TMeasurement& Measurement, const QString& Folder) {
    TMeasuredOverlay Overlay;
    Overlay.Hz = Measurement.Curve.FineHz;
    Overlay.Db = Measurement.Curve.SmoothDb;
    for (std::size_t Band = 0; Band < Overlay.SentTenths.size(); ++Band)
        Overlay.SentTenths[Band] = Measurement.Verdict.Bands[Band].SentTenths;
    Overlay.Verdict = VerdictText(Measurement.Verdict);
    Overlay.Figures = FiguresText(Measurement.Verdict);
    Overlay.GraphicCurve = GraphicCurveText(Measurement);
    Overlay.Csv = CsvText(Measurement);
    Overlay.Folder = Folder;
    return Overlay;
}

TSaveResult SaveCurveFile(const QString& Path, const QByteArray& Text) {
    return SaveFileAtomically(Path, Text);
}

} // namespace tonvale
