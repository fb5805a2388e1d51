#include "board/app/response_plot.h"

#include "board/decoder/response.h"

#include <QEvent>
#include <QFontMetricsF>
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
// In the order they are placed: the decades first, so that where labels
// crowd, the ones in between give way.
constexpr std::array<TMark, 10> GridMarks = {{{20, "20"},
                                              {100, "100"},
                                              {1000, "1k"},
                                              {10000, "10k"},
                                              {20000, "20k"},
                                              {50, "50"},
                                              {200, "200"},
                                              {500, "500"},
                                              {2000, "2k"},
                                              {5000, "5k"}}};
struct TBandMark {
    double Hz;
    const char* Text;
    const char* Short; // where the long ones would crowd
};
constexpr std::array<TBandMark, 3> BandMarks = {
    {{300, "300 Hz", "300"}, {1000, "1 kHz", "1k"}, {3000, "3 kHz", "3k"}}};

// The widest dB label the axis can show.
const QString WidestDbLabel = QStringLiteral("-60 dB");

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

QColor Mix(const QColor& A, const QColor& B, double T) {
    return QColor::fromRgbF(float(A.redF() + (B.redF() - A.redF()) * T),
                            float(A.greenF() + (B.greenF() - A.greenF()) * T),
                            float(A.blueF() + (B.blueF() - A.blueF()) * T));
}

// Room around a text, in parts of the font's height.
double Pad(const QFontMetricsF& Metrics) {
    return std::ceil(Metrics.height() * 0.3);
}

QFont BannerFont(QFont Font) {
    Font.setBold(true);
    return Font;
}

} // namespace

TResponsePlot::TResponsePlot(QWidget* Parent) : QWidget(Parent) {
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TResponsePlot::sizeHint() const {
    const QFontMetricsF Metrics(font());
    return QSize(int(Metrics.horizontalAdvance(QLatin1Char('0')) * 70), int(Metrics.height() * 16));
}

QSize TResponsePlot::minimumSizeHint() const {
    const QFontMetricsF Metrics(font());
    return QSize(int(Metrics.horizontalAdvance(QLatin1Char('0')) * 30), int(Metrics.height() * 8));
}

void TResponsePlot::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(Event);
}

void TResponsePlot::SetBands(const std::map<std::uint8_t, TBandCoeffs>& Bands) {
    if (Bands == FBands && !FResponseDb.empty())
        return;
    FBands = Bands;
    FResponseDb.clear();
    FBandDb.clear();
    if (!FBands.empty()) {
        for (const auto& [Offset, Coeffs] : FBands) {
            std::vector<double>& Band = FBandDb.emplace_back();
            Band.reserve(FrequencyPoints);
            for (int I = 0; I < FrequencyPoints; ++I)
                Band.push_back(BandMagnitudeDb(Coeffs, FrequencyAt(I)));
        }
        // The cascade is the sum of its bands in dB, added in band order as
        // CascadeMagnitudeDb adds them.
        FResponseDb.assign(FrequencyPoints, 0.0);
        for (const std::vector<double>& Band : FBandDb)
            for (int I = 0; I < FrequencyPoints; ++I)
                FResponseDb[std::size_t(I)] += Band[std::size_t(I)];
    }
    FDbRange = RangeFor(FResponseDb);
    update();
}

void TResponsePlot::SetMuted(bool Muted) {
    if (Muted == FMuted)
        return;
    FMuted = Muted;
    update();
}

// Left: the widest dB label; top: the band names; bottom: the frequencies;
// right: half the last frequency label, which is centred on the edge.
QRectF TResponsePlot::PlotArea() const {
    const QFontMetricsF Metrics(font());
    const double P = Pad(Metrics);
    const double Left = Metrics.horizontalAdvance(WidestDbLabel) + 2 * P;
    const double Top = Metrics.height() + 2 * P;
    const double Right = Metrics.horizontalAdvance(QStringLiteral("20k")) / 2 + 2 * P;
    // The lowest dB label reaches half a line below the area.
    const double Bottom = 1.5 * Metrics.height() + 2 * P;
    return QRectF(rect()).adjusted(Left, Top, -Right, -Bottom);
}

QRectF TResponsePlot::MuteBanner() const {
    if (!FMuted)
        return {};
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(BannerFont(font()));
    return QRectF(Area.left(), Area.top(), Area.width(),
                  std::min(Metrics.height() + 2 * Pad(Metrics), Area.height() / 4));
}

double TResponsePlot::XForFrequency(double Hz) const {
    const QRectF Area = PlotArea();
    const double T = std::log(Hz / LowHz) / std::log(HighHz / LowHz);
    return Area.left() + T * Area.width();
}

double TResponsePlot::YForDb(double Db) const {
    const QRectF Area = PlotArea();
    const double Clamped = std::clamp(Db, -FDbRange, FDbRange);
    return Area.top() + (FDbRange - Clamped) / (2 * FDbRange) * Area.height();
}

std::vector<TResponsePlot::TLabel> TResponsePlot::Labels() const {
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(font());
    const double P = Pad(Metrics);
    const double H = Metrics.height();
    std::vector<TLabel> Labels;
    // A label that would touch one already placed, or leave the widget, is
    // left out: where they crowd, every other one goes.
    const auto Add = [&](const QRectF& Rect, const QString& Text) {
        if (!QRectF(rect()).contains(Rect))
            return;
        const QRectF Spaced = Rect.adjusted(-P, -P / 2, P, P / 2);
        for (const TLabel& Placed : Labels)
            if (Spaced.intersects(Placed.Rect))
                return;
        Labels.push_back({Rect, Text});
    };

    for (double Db = FDbRange; Db >= -FDbRange; Db -= DbStep) {
        const QString Text = QStringLiteral("%1 dB").arg(Db, 0, 'f', 0);
        const double W = Metrics.horizontalAdvance(Text);
        Add(QRectF(Area.left() - P - W, YForDb(Db) - H / 2, W, H), Text);
    }
    for (const TMark& Mark : GridMarks) {
        const QString Text = QString::fromLatin1(Mark.Text);
        const double W = Metrics.horizontalAdvance(Text);
        Add(QRectF(XForFrequency(Mark.Hz) - W / 2, Area.bottom() + H / 2 + P, W, H), Text);
    }
    // All three bands are named, in short if need be.
    const std::size_t Axis = Labels.size();
    for (const bool Short : {false, true}) {
        Labels.resize(Axis);
        for (const TBandMark& Mark : BandMarks) {
            const QString Text = QString::fromLatin1(Short ? Mark.Short : Mark.Text);
            const double W = Metrics.horizontalAdvance(Text);
            Add(QRectF(XForFrequency(Mark.Hz) - W / 2, Area.top() - P - H, W, H), Text);
        }
        if (Labels.size() == Axis + BandMarks.size())
            break;
    }
    return Labels;
}

void TResponsePlot::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().color(QPalette::Window));
    Painter.fillRect(PlotArea(), palette().color(QPalette::Base));
    Painter.setRenderHint(QPainter::Antialiasing);
    DrawGrid(Painter);
    DrawBandMarks(Painter);
    DrawNotes(Painter);
    // Last, so nothing hides the curve, the mute banner included.
    DrawCurves(Painter);
}

void TResponsePlot::DrawGrid(QPainter& Painter) const {
    const QRectF Area = PlotArea();
    const QColor Base = palette().color(QPalette::Base);
    const QColor Text = palette().color(QPalette::Text);
    Painter.setPen(Mix(Base, Text, 0.15));
    for (const TMark& Mark : GridMarks) {
        const double X = XForFrequency(Mark.Hz);
        Painter.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
    }
    for (double Db = -FDbRange; Db <= FDbRange; Db += DbStep)
        Painter.drawLine(QPointF(Area.left(), YForDb(Db)), QPointF(Area.right(), YForDb(Db)));
    Painter.setPen(Mix(Base, Text, 0.5));
    Painter.drawLine(QPointF(Area.left(), YForDb(0)), QPointF(Area.right(), YForDb(0)));

    Painter.setPen(palette().color(QPalette::WindowText));
    for (const TLabel& Label : Labels())
        Painter.drawText(Label.Rect, Qt::AlignCenter | Qt::TextDontClip, Label.Text);
}

void TResponsePlot::DrawBandMarks(QPainter& Painter) const {
    const QRectF Area = PlotArea();
    const QPalette& P = palette();
    Painter.setPen(
        QPen(Mix(P.color(QPalette::Link), P.color(QPalette::Text), 0.3), 1, Qt::DashLine));
    for (const TBandMark& Mark : BandMarks) {
        const double X = XForFrequency(Mark.Hz);
        Painter.drawLine(QPointF(X, Area.top()), QPointF(X, Area.bottom()));
    }
}

void TResponsePlot::DrawCurves(QPainter& Painter) const {
    const auto PathOf = [this](const std::vector<double>& Db) {
        QPainterPath Path;
        bool Drawing = false;
        for (int I = 0; I < int(Db.size()); ++I) {
            const double V = Db[std::size_t(I)];
            if (std::isnan(V)) {
                Drawing = false;
                continue;
            }
            const QPointF Point(XForFrequency(FrequencyAt(I)), YForDb(V));
            if (Drawing)
                Path.lineTo(Point);
            else
                Path.moveTo(Point);
            Drawing = true;
        }
        return Path;
    };
    // The highlight drawn a little towards the text colour, which it then
    // stands out against in light and dark themes alike.
    const QColor Curve =
        Mix(palette().color(QPalette::Highlight), palette().color(QPalette::Text), 0.3);
    QColor Faint = Curve;
    Faint.setAlphaF(0.35f);
    Painter.save();
    Painter.setClipRect(PlotArea());
    if (FBandDb.size() > 1) {
        Painter.setPen(QPen(Faint, 1));
        for (const std::vector<double>& Band : FBandDb)
            Painter.drawPath(PathOf(Band));
    }
    Painter.setPen(QPen(Curve, 2));
    Painter.drawPath(PathOf(FResponseDb));
    Painter.restore();
}

QString TResponsePlot::NoteText() const {
    return tr("no bands committed yet");
}

// Centred low in the plot area, where no curve is yet, with room around it.
QRectF TResponsePlot::NoteArea() const {
    if (!FBands.empty())
        return {};
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(font());
    const double P = Pad(Metrics);
    const QSizeF Size(Metrics.horizontalAdvance(NoteText()) + 2 * P, Metrics.height() + P);
    const QPointF TopLeft(Area.center().x() - Size.width() / 2, Area.bottom() - P - Size.height());
    return QRectF(TopLeft, Size).intersected(Area);
}

void TResponsePlot::DrawNotes(QPainter& Painter) const {
    if (const QRectF Note = NoteArea(); !Note.isEmpty()) {
        Painter.fillRect(Note, palette().color(QPalette::Base));
        Painter.setPen(palette().color(QPalette::Text));
        Painter.drawText(Note, Qt::AlignCenter, NoteText());
    }
    if (FMuted) {
        // Its own colours, the same in every theme, like the mute label's.
        const QRectF Banner = MuteBanner();
        Painter.fillRect(Banner, QColor(192, 0, 0, 210));
        Painter.setFont(BannerFont(font()));
        Painter.setPen(Qt::white);
        Painter.drawText(Banner, Qt::AlignCenter, tr("MUTED"));
        Painter.setFont(font());
    }
}

} // namespace tonvale::board
