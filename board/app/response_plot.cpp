#include "board/app/response_plot.h"

#include "board/decoder/response.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace tonvale::board {

namespace {

constexpr double LowHz = 20.0;
constexpr double HighHz = 20000.0;
constexpr int FrequencyPoints = 400;
constexpr double DbStep = 6.0;
constexpr double MinDbRange = 18.0;
constexpr double MaxDbRange = 60.0;

struct TMark {
    double Hz;
    const char* Text;
};
constexpr std::array<TMark, 10> GridMarks = {{{20, "20"},
                                              {50, "50"},
                                              {100, "100"},
                                              {200, "200"},
                                              {500, "500"},
                                              {1000, "1k"},
                                              {2000, "2k"},
                                              {5000, "5k"},
                                              {10000, "10k"},
                                              {20000, "20k"}}};
constexpr std::array<TMark, 3> BandMarks = {{{300, "300 Hz"}, {1000, "1 kHz"}, {3000, "3 kHz"}}};

double FrequencyAt(int Index) {
    const double T = double(Index) / (FrequencyPoints - 1);
    return LowHz * std::pow(HighHz / LowHz, T);
}

// Whole steps of 6 dB that hold the curve, within sane limits.
double RangeFor(const std::vector<double>& Db) {
    double Peak = 0.0;
    for (const double V : Db)
        if (std::isfinite(V))
            Peak = std::max(Peak, std::abs(V));
    return std::clamp(std::ceil(Peak / DbStep) * DbStep, MinDbRange, MaxDbRange);
}

} // namespace

TResponsePlot::TResponsePlot(QWidget* Parent) : QWidget(Parent) {
    setMinimumSize(320, 180);
    setAutoFillBackground(false);
}

QSize TResponsePlot::sizeHint() const {
    return {640, 300};
}

void TResponsePlot::setBands(const std::map<std::uint8_t, TBandCoeffs>& Bands) {
    if (Bands == FBands && !FResponseDb.empty())
        return;
    FBands = Bands;
    FResponseDb.clear();
    if (!FBands.empty()) {
        FResponseDb.reserve(FrequencyPoints);
        for (int I = 0; I < FrequencyPoints; ++I)
            FResponseDb.push_back(CascadeMagnitudeDb(FBands, FrequencyAt(I)));
    }
    FDbRange = RangeFor(FResponseDb);
    update();
}

void TResponsePlot::setMuted(bool Muted) {
    if (Muted == FMuted)
        return;
    FMuted = Muted;
    update();
}

QRectF TResponsePlot::plotArea() const {
    return QRectF(rect()).adjusted(48, 22, -14, -24);
}

double TResponsePlot::xForFrequency(double Hz) const {
    const QRectF Area = plotArea();
    const double T = std::log(Hz / LowHz) / std::log(HighHz / LowHz);
    return Area.left() + T * Area.width();
}

double TResponsePlot::yForDb(double Db) const {
    const QRectF Area = plotArea();
    const double Clamped = std::clamp(Db, -FDbRange, FDbRange);
    return Area.top() + (FDbRange - Clamped) / (2 * FDbRange) * Area.height();
}

void TResponsePlot::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), QColor(250, 250, 250));
    Painter.setRenderHint(QPainter::Antialiasing);
    drawGrid(Painter);
    drawBandMarks(Painter);
    drawCurve(Painter);
    drawNotes(Painter);
}

void TResponsePlot::drawGrid(QPainter& Painter) const {
    const QRectF Area = plotArea();
    Painter.setPen(QColor(215, 215, 215));
    for (const TMark& Mark : GridMarks) {
        const double X = xForFrequency(Mark.Hz);
        Painter.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
    }
    for (double Db = -FDbRange; Db <= FDbRange; Db += DbStep)
        Painter.drawLine(QPointF(Area.left(), yForDb(Db)), QPointF(Area.right(), yForDb(Db)));

    Painter.setPen(QColor(120, 120, 120));
    Painter.drawLine(QPointF(Area.left(), yForDb(0)), QPointF(Area.right(), yForDb(0)));
    Painter.setPen(palette().color(QPalette::WindowText));
    for (const TMark& Mark : GridMarks)
        Painter.drawText(QRectF(xForFrequency(Mark.Hz) - 20, Area.bottom() + 2, 40, 20),
                         Qt::AlignHCenter | Qt::AlignTop, Mark.Text);
    for (double Db = -FDbRange; Db <= FDbRange; Db += DbStep)
        Painter.drawText(QRectF(0, yForDb(Db) - 10, Area.left() - 4, 20),
                         Qt::AlignRight | Qt::AlignVCenter, QString("%1 dB").arg(Db, 0, 'f', 0));
}

void TResponsePlot::drawBandMarks(QPainter& Painter) const {
    const QRectF Area = plotArea();
    Painter.setPen(QPen(QColor(40, 110, 200), 1, Qt::DashLine));
    for (const TMark& Mark : BandMarks) {
        const double X = xForFrequency(Mark.Hz);
        Painter.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
        Painter.drawText(QRectF(X - 40, 2, 80, 18), Qt::AlignHCenter | Qt::AlignBottom, Mark.Text);
    }
}

void TResponsePlot::drawCurve(QPainter& Painter) const {
    QPainterPath Path;
    bool Drawing = false;
    for (int I = 0; I < int(FResponseDb.size()); ++I) {
        const double Db = FResponseDb[std::size_t(I)];
        if (std::isnan(Db)) {
            Drawing = false;
            continue;
        }
        const QPointF Point(xForFrequency(FrequencyAt(I)), yForDb(Db));
        if (Drawing)
            Path.lineTo(Point);
        else
            Path.moveTo(Point);
        Drawing = true;
    }
    Painter.save();
    Painter.setClipRect(plotArea());
    Painter.setPen(QPen(FMuted ? QColor(160, 160, 160) : QColor(200, 70, 20), 2));
    Painter.drawPath(Path);
    Painter.restore();
}

void TResponsePlot::drawNotes(QPainter& Painter) const {
    const QRectF Area = plotArea();
    if (FBands.empty()) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(Area.adjusted(0, 0, 0, -8), Qt::AlignHCenter | Qt::AlignBottom,
                         tr("no bands committed yet"));
    }
    if (FMuted) {
        QFont Big = font();
        if (Big.pointSizeF() > 0)
            Big.setPointSizeF(Big.pointSizeF() * 3);
        else
            Big.setPixelSize(Big.pixelSize() * 3);
        Big.setBold(true);
        Painter.setFont(Big);
        Painter.setPen(QColor(200, 0, 0));
        Painter.drawText(Area, Qt::AlignCenter, tr("MUTED"));
    }
}

} // namespace tonvale::board
