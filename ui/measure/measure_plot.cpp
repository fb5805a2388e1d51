#include "ui/measure/measure_plot.h"

#include "dsp/measure_verdict.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace tonvale {

namespace {

constexpr double LowHz = 20.0;
constexpr double HighHz = 20000.0;
constexpr double DbSpan = 18.0;
constexpr double DbGrid = 6.0;

double XOf(const QRectF& Area, double Hz) {
    return Area.left() + std::log(Hz / LowHz) / std::log(HighHz / LowHz) * Area.width();
}

double YOf(const QRectF& Area, double Db) {
    return Area.top() + (DbSpan - std::clamp(Db, -DbSpan, DbSpan)) / (2 * DbSpan) * Area.height();
}

} // namespace

TMeasurePlot::TMeasurePlot(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("pnMeasurePlot"));
    setMinimumSize(320, 200);
}

void TMeasurePlot::SetCurves(std::vector<double> Hz, std::vector<double> PredictedDb,
                             std::vector<double> MeasuredDb) {
    FHz = std::move(Hz);
    FPredictedDb = std::move(PredictedDb);
    FMeasuredDb = std::move(MeasuredDb);
    update();
}

QSize TMeasurePlot::sizeHint() const {
    const QFontMetricsF Metrics(font());
    return QSize(int(Metrics.height() * 36), int(Metrics.height() * 18));
}

QRectF TMeasurePlot::PlotArea() const {
    const QFontMetricsF Metrics(font());
    const double Left = Metrics.horizontalAdvance(QStringLiteral("-18 dB")) + Metrics.height();
    return QRectF(Left, Metrics.height(), width() - Left - Metrics.height(),
                  height() - 3 * Metrics.height());
}

void TMeasurePlot::DrawCurve(QPainter& Painter, const QRectF& Area,
                             const std::vector<double>& Db) const {
    QPainterPath Path;
    for (std::size_t K = 0; K < Db.size() && K < FHz.size(); ++K) {
        const QPointF Point(XOf(Area, FHz[K]), YOf(Area, Db[K]));
        K == 0 ? Path.moveTo(Point) : Path.lineTo(Point);
    }
    Painter.drawPath(Path);
}

void TMeasurePlot::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& Colours = palette();
    Painter.fillRect(rect(), Colours.base());
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(font());
    // Outside the verdict's range, a shade: the ends count for nothing.
    QColor Shade = Colours.text().color();
    Shade.setAlphaF(0.06f);
    Painter.fillRect(QRectF(Area.topLeft(), QPointF(XOf(Area, VerdictLowHz), Area.bottom())),
                     Shade);
    Painter.fillRect(QRectF(QPointF(XOf(Area, VerdictHighHz), Area.top()), Area.bottomRight()),
                     Shade);
    QColor Grid = Colours.text().color();
    Grid.setAlphaF(0.25f);
    Painter.setPen(QPen(Grid, 1));
    for (double Db = -DbSpan; Db <= DbSpan; Db += DbGrid) {
        Painter.drawLine(QPointF(Area.left(), YOf(Area, Db)), QPointF(Area.right(), YOf(Area, Db)));
        Painter.setPen(Colours.text().color());
        const QString Text = QStringLiteral("%1%2 dB").arg(Db > 0 ? "+" : "").arg(Db, 0, 'f', 0);
        Painter.drawText(QPointF(Area.left() - Metrics.horizontalAdvance(Text) - 4,
                                 YOf(Area, Db) + Metrics.ascent() / 2),
                         Text);
        Painter.setPen(QPen(Grid, 1));
    }
    const std::array<std::pair<double, const char*>, 7> Marks{{{20, "20"},
                                                               {100, "100"},
                                                               {300, "300"},
                                                               {1000, "1k"},
                                                               {3000, "3k"},
                                                               {10000, "10k"},
                                                               {20000, "20k"}}};
    for (const auto& [Hz, Text] : Marks) {
        Painter.drawLine(QPointF(XOf(Area, Hz), Area.top()), QPointF(XOf(Area, Hz), Area.bottom()));
        Painter.setPen(Colours.text().color());
        const QString Label = QString::fromLatin1(Text);
        const double X = std::clamp(XOf(Area, Hz) - Metrics.horizontalAdvance(Label) / 2, 0.0,
                                    width() - Metrics.horizontalAdvance(Label));
        Painter.drawText(QPointF(X, Area.bottom() + Metrics.height()), Label);
        Painter.setPen(QPen(Grid, 1));
    }
    // The legend, at the top right of the plot.
    const QString SentText = tr("sent"), MeasuredText = tr("measured");
    const double Line = Metrics.height() * 1.5;
    double X = Area.right() - Metrics.height() -
               (Line * 2 + Metrics.height() * 2 + Metrics.horizontalAdvance(SentText) +
                Metrics.horizontalAdvance(MeasuredText));
    const double Y = Area.top() + Metrics.height();
    Painter.setPen(QPen(Colours.text().color(), 1.5, Qt::DashLine));
    Painter.drawLine(QPointF(X, Y), QPointF(X + Line, Y));
    X += Line + Metrics.height() / 3;
    Painter.setPen(Colours.text().color());
    Painter.drawText(QPointF(X, Y + Metrics.ascent() / 2.5), SentText);
    X += Metrics.horizontalAdvance(SentText) + Metrics.height();
    Painter.setPen(QPen(Colours.highlight().color(), 2.5));
    Painter.drawLine(QPointF(X, Y), QPointF(X + Line, Y));
    X += Line + Metrics.height() / 3;
    Painter.setPen(Colours.text().color());
    Painter.drawText(QPointF(X, Y + Metrics.ascent() / 2.5), MeasuredText);
    Painter.setClipRect(Area);
    QPen Predicted(Colours.text().color(), 1.5, Qt::DashLine);
    Painter.setPen(Predicted);
    DrawCurve(Painter, Area, FPredictedDb);
    Painter.setPen(QPen(Colours.highlight().color(), 2.5));
    DrawCurve(Painter, Area, FMeasuredDb);
    // The sent curve once more, thin, over the measured one where they meet.
    Painter.setPen(Predicted);
    DrawCurve(Painter, Area, FPredictedDb);
}

} // namespace tonvale
