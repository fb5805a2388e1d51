#include "ui/response/response_window.h"

#include "dsp/other_tool_curves.h"
#include "ui/response/fit_panel.h"
#include "ui/response/headroom_strip.h"
#include "ui/response/measured_panel.h"
#include "ui/tuning/band_names.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/tuning_model.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tonvale {

namespace {

constexpr double LowHz = 20.0;
constexpr double HighHz = 20000.0;
constexpr int CurvePoints = 400;
constexpr double DbSpan = 18.0; // holds every cascade of three bands of +-12 dB
constexpr double DbGrid = 6.0;
constexpr int BesideGap = 8; // between the two frames

const std::array<double, 3> BandCentres{BandFrequencies[0], BandFrequencies[1], BandFrequencies[2]};

const std::vector<double>& CurveFrequencies() {
    static const std::vector<double> Hz = LogFrequencies(LowHz, HighHz, CurvePoints, BandCentres);
    return Hz;
}

// Where each of Hz lies along the frequency axis, from 0 at its left end
// to 1 at its right: worked out once, not at every repaint.
std::vector<double> AxisShares(const std::vector<double>& Hz) {
    std::vector<double> Shares;
    Shares.reserve(Hz.size());
    for (const double F : Hz)
        Shares.push_back(std::log(F / LowHz) / std::log(HighHz / LowHz));
    return Shares;
}

const THalfAngleGrid& CurveGrid() {
    static const THalfAngleGrid Grid = HalfAngleGrid(CurveFrequencies());
    return Grid;
}

struct TAxisMark {
    double Hz;
    const char* Text;
};
// Decades first: where the labels crowd, the ones between give way.
constexpr std::array<TAxisMark, 10> FrequencyMarks{{{20, "20"},
                                                    {100, "100"},
                                                    {1000, "1k"},
                                                    {10000, "10k"},
                                                    {20000, "20k"},
                                                    {50, "50"},
                                                    {200, "200"},
                                                    {500, "500"},
                                                    {2000, "2k"},
                                                    {5000, "5k"}}};

QString DbText(double Db) {
    return QStringLiteral("%1%2 dB")
        .arg(Db > 0 ? QStringLiteral("+") : QString())
        .arg(Db, 0, 'f', 0);
}

// Room around a text, from the font's height.
double Padding(const QFontMetricsF& Metrics) {
    return std::ceil(Metrics.height() * 0.3);
}

QColor Blend(const QColor& From, const QColor& To, double Share) {
    const auto Mixed = [Share](double A, double B) { return float(A + (B - A) * Share); };
    return QColor::fromRgbF(Mixed(From.redF(), To.redF()), Mixed(From.greenF(), To.greenF()),
                            Mixed(From.blueF(), To.blueF()));
}

// The points of Line that a stroke through them alone passes within
// Tolerance (upright) of all the others: on these smooth curves, a few in
// ten, and every segment left out is work the stroke saves at each repaint.
// Line runs left to right; the slopes from the last point kept that reach
// every point since within Tolerance narrow as it goes, in one pass.
QPolygonF Simplified(const QPolygonF& Line, double Tolerance) {
    if (Line.size() < 3)
        return Line;
    QPolygonF Kept{Line.front()};
    const auto Unbounded = std::numeric_limits<double>::infinity();
    double Low = -Unbounded;
    double High = Unbounded;
    for (qsizetype I = 1; I < Line.size(); ++I) {
        const QPointF From = Kept.back();
        const double Dx = Line[I].x() - From.x();
        const double Slope = Dx > 0 ? (Line[I].y() - From.y()) / Dx : 0.0;
        if (Dx <= 0 || Slope < Low || Slope > High) {
            Kept << Line[I - 1];
            Low = -Unbounded;
            High = Unbounded;
            const double Back = Line[I].x() - Kept.back().x();
            if (Back <= 0)
                continue;
            const double Again = (Line[I].y() - Kept.back().y()) / Back;
            Low = Again - Tolerance / Back;
            High = Again + Tolerance / Back;
            continue;
        }
        Low = std::max(Low, Slope - Tolerance / Dx);
        High = std::min(High, Slope + Tolerance / Dx);
    }
    if (Kept.back() != Line.back())
        Kept << Line.back();
    return Kept;
}

QFont Bold(QFont Font) {
    Font.setBold(true);
    return Font;
}

} // namespace

TResponseWindow::TResponseWindow(QWidget& Main, const TTuningModel& Tuning,
                                 const TCompareSlots& Compare)
    : QWidget(&Main, Qt::Window), pnHeadroom(new THeadroomStrip(this)), FMain(Main),
      FTuning(Tuning), FCompare(Compare) {
    setObjectName(QStringLiteral("frmResponse"));
    setWindowTitle(TResponseWindow::tr("Response - Tonvale"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    connect(&Tuning, &TTuningModel::GainChanged, this, &TResponseWindow::TuningChanged);
    connect(&Tuning, &TTuningModel::MuteChanged, this,
            [this] { update(PlotArea().toAlignedRect()); });
    connect(&Compare, &TCompareSlots::Changed, this, &TResponseWindow::FollowCompare);
    FollowCompare();
    PlaceChildren();
}

TFitPanel& TResponseWindow::FitPanel() {
    if (FFitPanel != nullptr)
        return *FFitPanel;
    FFitPanel = new TFitPanel(this);
    FFitPanel->hide();
    connect(FFitPanel, &TFitPanel::Applied, this, [this] {
        const TBandTenths Tenths = FPreview->Tenths;
        EndPreview();
        emit FitApplied(Tenths);
    });
    connect(FFitPanel, &TFitPanel::Cancelled, this, &TResponseWindow::EndPreview);
    return *FFitPanel;
}

void TResponseWindow::TuningChanged() {
    FStale = true;
    FollowMeasured();
    // One refresh of the strip and one repaint of the plot for however many
    // changes come before them; the strip's first, so that both go in one
    // repaint. The strip repaints itself when its text changes.
    if (!FStripStale) {
        FStripStale = true;
        QMetaObject::invokeMethod(this, &TResponseWindow::RefreshStrip, Qt::QueuedConnection);
    }
    update(PlotArea().toAlignedRect());
}

// Nothing before the first switch: until then there is only one setting.
void TResponseWindow::FollowCompare() {
    FPlotArea.reset(); // the strip may take another line
    pnHeadroom->ShowPlaying(PlayingText(FCompare.Playing()), FCompare.State().Waiting.has_value());
}

// Closed, the window computes nothing; showing it brings the strip up to date.
void TResponseWindow::RefreshStrip() {
    if (!isVisible())
        return;
    FStripStale = false;
    pnHeadroom->ShowPeak(Peak());
}

void TResponseWindow::showEvent(QShowEvent* Event) {
    RefreshStrip();
    QWidget::showEvent(Event);
}

void TResponseWindow::ShowFitPreview(const TFitImport& Import, const QString& Name) {
    TFitPanel& Panel = FitPanel();
    TBandGains Gains{};
    for (std::size_t Band = 0; Band < Gains.size(); ++Band)
        Gains[Band] = GainOfTenths(Import.Result.Tenths[Band]);
    const TBandCoeffsSet Coeffs = EqualizerCoeffs(Gains);
    TResponseCurve Curve = CalcResponse(Coeffs, CurveFrequencies());
    const TResponsePeak Peak = CurvePeak(Coeffs, Curve);
    FPreview = TPreview{Import.Result.Tenths, Import.SourceDb, std::move(Curve), Peak};
    QStringList Lines{TResponseWindow::tr("Dashed: %1 as its own tool plays it; solid: the three "
                                          "bands fitted to it. Nothing is sent before Apply.")
                          .arg(Name)};
    Lines << FitSummary(Import);
    Panel.ShowSummary(Lines);
    Panel.show();
    setWindowTitle(TResponseWindow::tr("Fit preview - Tonvale"));
    ShowWithRoom();
    RefreshStrip();
    Panel.btApply->setFocus();
    update();
}

const TBandTenths& TResponseWindow::PreviewTenths() const {
    return FPreview->Tenths;
}

const std::vector<double>& TResponseWindow::PreviewSourceDb() const {
    return FPreview->SourceDb;
}

void TResponseWindow::ShowMeasured(TMeasuredOverlay Measured) {
    if (FMeasuredPanel == nullptr) {
        FMeasuredPanel = new TMeasuredPanel(this);
        FMeasuredPanel->hide();
    }
    FMeasuredShares = AxisShares(Measured.Hz);
    FMeasuredPanel->Show(std::move(Measured));
    MarkMeasured(MeasuredForOthers());
    ShowWithRoom();
    update();
}

// Shown beside the main window, with room for every panel under a plot of
// its least size.
void TResponseWindow::ShowWithRoom() {
    ShowBesideMain();
    const int Least = minimumSizeHint().height();
    if (height() < Least)
        resize(width(), Least);
    PlaceChildren();
}

const TMeasuredOverlay* TResponseWindow::Measured() const {
    if (FMeasuredPanel == nullptr || !FMeasuredPanel->Measured())
        return nullptr;
    return &*FMeasuredPanel->Measured();
}

bool TResponseWindow::MeasuredStale() const {
    return Measured() != nullptr && FMeasuredPanel->Stale();
}

// A measurement judged the gains sent when it was taken; once they differ,
// its curve and verdict say nothing of what the board is sent now.
bool TResponseWindow::MeasuredForOthers() const {
    return Measured() != nullptr && Measured()->SentTenths != FTuning.AllTenths();
}

void TResponseWindow::FollowMeasured() {
    if (Measured() == nullptr || MeasuredForOthers() == FMeasuredPanel->Stale())
        return;
    MarkMeasured(MeasuredForOthers());
    PlaceChildren();
    update();
}

void TResponseWindow::MarkMeasured(bool Stale) {
    FMeasuredPanel->SetStale(Stale);
    setAccessibleDescription(
        Stale ? TResponseWindow::tr("The response of the gains sent, and faded over it the board "
                                    "as measured for %1")
                    .arg(GainsText(Measured()->SentTenths))
              : TResponseWindow::tr("The response of the gains sent, and over it the board as "
                                    "measured"));
}

void TResponseWindow::EndPreview() {
    if (!FPreview)
        return;
    FPreview.reset();
    FFitPanel->hide();
    setWindowTitle(TResponseWindow::tr("Response - Tonvale"));
    PlaceChildren();
    RefreshStrip();
    update();
}

// The preview's panel at the bottom, the measurement's over it, the strip
// over both.
void TResponseWindow::PlaceChildren() {
    FPlotArea.reset();
    const int Panel = PanelHeight(width());
    if (FPreview)
        FFitPanel->setGeometry(0, height() - Panel, width(), Panel);
    const int Measured = MeasuredHeight(width());
    if (FMeasuredPanel != nullptr) {
        FMeasuredPanel->setVisible(Measured > 0);
        FMeasuredPanel->setGeometry(0, height() - Panel - Measured, width(), Measured);
    }
    const int P = int(Padding(QFontMetricsF(font())));
    const int Strip = StripHeight(width());
    pnHeadroom->setGeometry(P, height() - Panel - Measured - Strip, width() - 2 * P, Strip - P);
}

void TResponseWindow::resizeEvent(QResizeEvent* Event) {
    PlaceChildren();
    QWidget::resizeEvent(Event);
}

void TResponseWindow::closeEvent(QCloseEvent* Event) {
    EndPreview();
    QWidget::closeEvent(Event);
}

bool TResponseWindow::Muted() const {
    return FTuning.Muted();
}

void TResponseWindow::ShowBesideMain() {
    ShowBeside(*this, FMain, FPlaced);
}

const TBandCoeffsSet& TResponseWindow::Coeffs() const {
    Curve();
    return FCoeffs;
}

const TResponseCurve& TResponseWindow::Curve() const {
    if (!FStale)
        return FCurve;
    FStale = false;
    const std::size_t Points = CurveFrequencies().size();
    if (FCurve.Frequencies.empty()) {
        FCurve.Frequencies = CurveFrequencies();
        FCurve.Bands.assign(FCoeffs.size(), std::vector<double>(Points));
    }
    const TBandGains Gains = FTuning.Gains();
    bool Changed = false;
    for (std::size_t Band = 0; Band < Gains.size(); ++Band) {
        if (FCurveGains[Band] == Gains[Band])
            continue;
        FCurveGains[Band] = Gains[Band];
        FCoeffs[Band] = BandCoeffs(Band, Gains[Band]);
        BandResponsesDb(FCoeffs[Band], CurveGrid(), FCurve.Bands[Band]);
        Changed = true;
    }
    if (!Changed)
        return FCurve;
    // The bands' sum, added in their order.
    FCurve.Cascade.assign(Points, 0.0);
    for (const std::vector<double>& Band : FCurve.Bands)
        for (std::size_t I = 0; I < Points; ++I)
            FCurve.Cascade[I] += Band[I];
    FPeak = CurvePeak(FCoeffs, FCurve);
    return FCurve;
}

const TResponsePeak& TResponseWindow::Peak() const {
    if (FPreview)
        return FPreview->Peak;
    Curve();
    return FPeak;
}

std::optional<QPointF> TResponseWindow::PeakMarker() const {
    const TResponsePeak& Shown = Peak();
    if (PeakTenths(Shown) == 0)
        return std::nullopt;
    const QRectF Area = PlotArea();
    return QPointF(XOf(Area, Shown.Hz), YOf(Area, Shown.Db));
}

// The strip and a preview's panel come on top of the plot's own size.
QSize TResponseWindow::sizeHint() const {
    const QFontMetricsF Metrics(font());
    const int Width = int(Metrics.horizontalAdvance(QLatin1Char('0')) * 64);
    return QSize(Width, int(Metrics.height() * 18) + StripHeight(Width) + PanelHeight(Width) +
                            MeasuredHeight(Width));
}

QSize TResponseWindow::minimumSizeHint() const {
    const QFontMetricsF Metrics(font());
    const int Width = int(Metrics.horizontalAdvance(QLatin1Char('0')) * 32);
    const int Actual = std::max(Width, width());
    return QSize(Width, int(Metrics.height() * 9) + StripHeight(Actual) + PanelHeight(Actual) +
                            MeasuredHeight(Actual));
}

int TResponseWindow::PanelHeight(int Width) const {
    return FPreview ? FFitPanel->HeightFor(Width) : 0;
}

int TResponseWindow::MeasuredHeight(int Width) const {
    return MeasuredDrawn() ? FMeasuredPanel->HeightFor(Width) : 0;
}

// Padded on either side and below.
int TResponseWindow::StripHeight(int Width) const {
    const int P = int(Padding(QFontMetricsF(font())));
    return pnHeadroom->HeightFor(std::max(Width - 2 * P, 1)) + P;
}

void TResponseWindow::changeEvent(QEvent* Event) {
    FPlotArea.reset();
    if (Event->type() == QEvent::FontChange) {
        updateGeometry();
        PlaceChildren();
    }
    QWidget::changeEvent(Event);
}

// Escape ends a preview first, and closes the window after that.
void TResponseWindow::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && FPreview)
        EndPreview();
    else if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(Event);
}

// Left, the widest dB label; above, the band names; below, the frequencies,
// which the lowest dB label reaches half a line into, and the strip; right,
// half of the last frequency, which is centred on the edge.
QRectF TResponseWindow::PlotArea() const {
    if (!FPlotArea || FPlotAreaSize != size()) {
        FPlotArea = PlaceOfPlot();
        FPlotAreaSize = size();
    }
    return *FPlotArea;
}

QRectF TResponseWindow::PlaceOfPlot() const {
    const QFontMetricsF Metrics(font());
    const double P = Padding(Metrics);
    const double H = Metrics.height();
    const double Left = std::max(Metrics.horizontalAdvance(DbText(DbSpan)),
                                 Metrics.horizontalAdvance(DbText(-DbSpan))) +
                        2 * P;
    const double Right = Metrics.horizontalAdvance(QStringLiteral("20k")) / 2 + 2 * P;
    const double Below = StripHeight(width()) + PanelHeight(width()) + MeasuredHeight(width());
    return QRectF(rect()).adjusted(Left, H + 2 * P, -Right, -(1.5 * H + 2 * P + Below));
}

QRectF TResponseWindow::MuteBanner() const {
    if (!Muted())
        return {};
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(Bold(font()));
    const double Height = std::min(Metrics.height() + 2 * Padding(Metrics), Area.height() / 4);
    return QRectF(Area.topLeft(), QSizeF(Area.width(), Height));
}

double TResponseWindow::XOf(const QRectF& Area, double Hz) {
    return Area.left() + std::log(Hz / LowHz) / std::log(HighHz / LowHz) * Area.width();
}

double TResponseWindow::YOf(const QRectF& Area, double Db) {
    const double Shown = std::clamp(Db, -DbSpan, DbSpan);
    return Area.top() + (DbSpan - Shown) / (2 * DbSpan) * Area.height();
}

std::vector<TResponseWindow::TLabel> TResponseWindow::Labels() const {
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(font());
    const double P = Padding(Metrics);
    const double H = Metrics.height();
    std::vector<TLabel> Placed;
    // A label that would leave the window or come near one already placed
    // is left out.
    const auto Place = [&](double Left, double Top, const QString& Text) {
        const QRectF Rect(Left, Top, Metrics.horizontalAdvance(Text), H);
        const QRectF Room = Rect.adjusted(-P, -P / 2, P, P / 2);
        if (!QRectF(rect()).contains(Rect) ||
            std::any_of(Placed.begin(), Placed.end(),
                        [&](const TLabel& Other) { return Other.Rect.intersects(Room); }))
            return;
        Placed.push_back({Rect, Text});
    };
    const auto Centred = [&](double X, double Top, const QString& Text) {
        Place(X - Metrics.horizontalAdvance(Text) / 2, Top, Text);
    };

    for (double Db = DbSpan; Db >= -DbSpan; Db -= DbGrid) {
        const QString Text = DbText(Db);
        Place(Area.left() - P - Metrics.horizontalAdvance(Text), YOf(Area, Db) - H / 2, Text);
    }
    for (const TAxisMark& Mark : FrequencyMarks)
        Centred(XOf(Area, Mark.Hz), Area.bottom() + H / 2 + P, QString::fromLatin1(Mark.Text));
    // Every band is named: in short when the long names crowd.
    const std::size_t Axis = Placed.size();
    for (const bool Short : {false, true}) {
        Placed.resize(Axis);
        for (std::size_t I = 0; I < BandCentres.size(); ++I)
            Centred(XOf(Area, BandCentres[I]), Area.top() - P - H,
                    Short ? ShortBandName(I) : BandName(I));
        if (Placed.size() == Axis + BandCentres.size())
            break;
    }
    return Placed;
}

void TResponseWindow::paintEvent(QPaintEvent* /*Event*/) {
    QPainter Painter(this);
    Painter.drawPixmap(0, 0, Background());
    Painter.setRenderHint(QPainter::Antialiasing);
    DrawMuteBanner(Painter);
    // Last, so that nothing hides the curve, the banner included.
    DrawCurves(Painter);
}

const QPixmap& TResponseWindow::Background() const {
    const TBackgroundKey Key{size(), devicePixelRatioF(), palette().cacheKey(), font().key(),
                             PlotArea()};
    if (Key == FBackgroundKey && !FBackground.isNull())
        return FBackground;
    FBackgroundKey = Key;
    FBackground = QPixmap(size() * Key.Ratio);
    FBackground.setDevicePixelRatio(Key.Ratio);
    FBackground.fill(palette().color(QPalette::Window));
    QPainter Painter(&FBackground);
    Painter.setFont(font());
    Painter.fillRect(Key.Plot, palette().color(QPalette::Base));
    Painter.setRenderHint(QPainter::Antialiasing);
    DrawGrid(Painter);
    FMarker = MarkerDot();
    return FBackground;
}

void TResponseWindow::DrawGrid(QPainter& Painter) const {
    const QRectF Area = PlotArea();
    const QColor Base = palette().color(QPalette::Base);
    const QColor Text = palette().color(QPalette::Text);
    Painter.setPen(QPen(Blend(Base, Text, 0.15), 1));
    for (const TAxisMark& Mark : FrequencyMarks)
        Painter.drawLine(QPointF(XOf(Area, Mark.Hz), Area.top()),
                         QPointF(XOf(Area, Mark.Hz), Area.bottom()));
    for (double Db = -DbSpan; Db <= DbSpan; Db += DbGrid)
        Painter.drawLine(QPointF(Area.left(), YOf(Area, Db)), QPointF(Area.right(), YOf(Area, Db)));
    Painter.setPen(QPen(Blend(Base, Text, 0.45), 1));
    Painter.drawLine(QPointF(Area.left(), YOf(Area, 0)), QPointF(Area.right(), YOf(Area, 0)));
    Painter.setPen(QPen(Blend(Base, Text, 0.55), 1, Qt::DashLine));
    for (const double Hz : BandCentres)
        Painter.drawLine(QPointF(XOf(Area, Hz), Area.top()), QPointF(XOf(Area, Hz), Area.bottom()));

    Painter.setPen(palette().color(QPalette::WindowText));
    for (const TLabel& Label : Labels())
        Painter.drawText(Label.Rect, Qt::AlignCenter | Qt::TextDontClip, Label.Text);
}

// The same strong red and white in every theme: it is a warning, and it
// reads on light and dark alike.
void TResponseWindow::DrawMuteBanner(QPainter& Painter) const {
    if (!Muted())
        return;
    const QRectF Banner = MuteBanner();
    Painter.fillRect(Banner, QColor(176, 0, 32, 220));
    Painter.save();
    Painter.setFont(Bold(font()));
    Painter.setPen(Qt::white);
    Painter.drawText(Banner, Qt::AlignCenter, TResponseWindow::tr("Muted"));
    Painter.restore();
}

void TResponseWindow::DrawCurves(QPainter& Painter) const {
    const QRectF Area = PlotArea();
    const TResponseCurve& Shown = FPreview ? FPreview->Curve : Curve();
    // A quarter of a pixel of the screen.
    const double Tolerance = 0.25 / devicePixelRatioF();
    const auto LineOver = [&](const std::vector<double>& Shares, const std::vector<double>& Db) {
        QPolygonF Line(qsizetype(Db.size()));
        for (std::size_t I = 0; I < Db.size(); ++I)
            Line[qsizetype(I)] = QPointF(Area.left() + Shares[I] * Area.width(), YOf(Area, Db[I]));
        return Simplified(Line, Tolerance);
    };
    static const std::vector<double> CurveShares = AxisShares(CurveFrequencies());
    const auto LineOf = [&](const std::vector<double>& Db) { return LineOver(CurveShares, Db); };
    const QColor Strong = StrongColour();
    // The bands are that, faintly.
    QColor Faint = Strong;
    Faint.setAlphaF(0.4f);
    const double Line = LineWidth();
    Painter.save();
    Painter.setClipRect(Area);
    Painter.setPen(QPen(Faint, Line / 2));
    for (const std::vector<double>& Band : Shown.Bands)
        Painter.drawPolyline(LineOf(Band));
    // The file's own curve under the fit, in the text colour: it stays apart
    // from the highlight's in any theme.
    if (FPreview) {
        static const std::vector<double> Grid = AxisShares(FitFrequencies());
        Painter.setPen(
            QPen(Blend(palette().color(QPalette::Base), palette().color(QPalette::Text), 0.8), Line,
                 Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
        Painter.drawPolyline(LineOver(Grid, FPreview->SourceDb));
    }
    Painter.setPen(QPen(Strong, Line, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    Painter.drawPolyline(LineOf(Shown.Cascade));
    // The measurement over the prediction it is judged against, and the
    // prediction once more, thin, so that it shows where the two meet.
    if (MeasuredDrawn()) {
        Painter.setPen(QPen(MeasuredColour(), Line, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        Painter.drawPolyline(LineOver(FMeasuredShares, Measured()->Db));
        Painter.setPen(QPen(Strong, Line / 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        Painter.drawPolyline(LineOf(Shown.Cascade));
    }
    DrawPeakMarker(Painter);
    Painter.restore();
    DrawLegend(Painter);
}

// The same orange in every theme: apart from the highlight's blues and
// greys, on light and dark alike. Faded, it still shows where the board
// stood, without passing for a match to the curve under it.
QColor TResponseWindow::MeasuredColour() const {
    QColor Colour(232, 118, 0);
    if (MeasuredStale())
        Colour.setAlphaF(0.35f);
    return Colour;
}

QStringList TResponseWindow::LegendTexts() const {
    if (!MeasuredDrawn())
        return {};
    return {TResponseWindow::tr("predicted"), MeasuredStale()
                                                  ? TResponseWindow::tr("measured, other gains")
                                                  : TResponseWindow::tr("measured")};
}

QPointF TResponseWindow::PointOf(double Hz, double Db) const {
    const QRectF Area = PlotArea();
    return {XOf(Area, Hz), YOf(Area, Db)};
}

// At the plot's top right, a line of each curve's colour before its name,
// on the base colour so that the grid does not run through it.
void TResponseWindow::DrawLegend(QPainter& Painter) const {
    const QStringList Texts = LegendTexts();
    if (Texts.isEmpty())
        return;
    const QRectF Area = PlotArea();
    const QFontMetricsF Metrics(font());
    const double P = Padding(Metrics);
    const double H = Metrics.height();
    const double Sample = 2 * H;
    double Widest = 0;
    for (const QString& Text : Texts)
        Widest = std::max(Widest, Metrics.horizontalAdvance(Text));
    const QRectF Box(Area.right() - P - (Sample + Widest + 3 * P), Area.top() + P,
                     Sample + Widest + 3 * P, Texts.size() * H + 2 * P);
    if (Box.left() < Area.left() || Box.bottom() > Area.bottom())
        return;
    Painter.save();
    QColor Ground = palette().color(QPalette::Base);
    Ground.setAlphaF(0.85f);
    Painter.fillRect(Box, Ground);
    const std::array<QColor, 2> Colours{StrongColour(), MeasuredColour()};
    for (qsizetype I = 0; I < Texts.size(); ++I) {
        const double Y = Box.top() + P + (double(I) + 0.5) * H;
        Painter.setPen(QPen(Colours[std::size_t(I)], LineWidth(), Qt::SolidLine, Qt::FlatCap));
        Painter.drawLine(QPointF(Box.left() + P, Y), QPointF(Box.left() + P + Sample, Y));
        Painter.setPen(palette().color(QPalette::Text));
        Painter.drawText(QRectF(Box.left() + 2 * P + Sample, Y - H / 2, Widest, H),
                         Qt::AlignLeft | Qt::AlignVCenter, Texts[I]);
    }
    Painter.restore();
}

// The highlight a little towards the text colour stands out against the
// base in light and dark themes alike.
QColor TResponseWindow::StrongColour() const {
    return Blend(palette().color(QPalette::Highlight), palette().color(QPalette::Text), 0.25);
}

double TResponseWindow::LineWidth() const {
    return std::max(2.0, QFontMetricsF(font()).height() / 8);
}

// A dot, ringed in the base colour so it stands off the line, drawn once
// with the background and centred on its pixmap.
QPixmap TResponseWindow::MarkerDot() const {
    const double Line = LineWidth();
    const double Side = std::ceil(5 * Line);
    const int Pixels = int(Side);
    QPixmap Dot(QSize(Pixels, Pixels) * FBackgroundKey.Ratio);
    Dot.setDevicePixelRatio(FBackgroundKey.Ratio);
    Dot.fill(Qt::transparent);
    QPainter Painter(&Dot);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(QPen(palette().color(QPalette::Base), Line / 2));
    Painter.setBrush(StrongColour());
    Painter.drawEllipse(QPointF(Side / 2, Side / 2), 2 * Line, 2 * Line);
    return Dot;
}

void TResponseWindow::DrawPeakMarker(QPainter& Painter) const {
    const std::optional<QPointF> Marker = PeakMarker();
    if (!Marker)
        return;
    const QSizeF Side = FMarker.deviceIndependentSize();
    Painter.drawPixmap(*Marker - QPointF(Side.width() / 2, Side.height() / 2), FMarker);
}

void ShowBeside(QWidget& Window, const QWidget& Main, bool& Placed) {
    const QScreen* Screen = Main.screen();
    if (!Placed && Screen != nullptr) {
        Placed = true;
        // This frame is not known before it is shown; the main one's
        // decoration is the best guess of it.
        const QSize Decoration = Main.frameGeometry().size() - Main.size();
        const QRect Frame =
            PlaceBeside(Main.frameGeometry(), Window.sizeHint() + Decoration,
                        Window.minimumSizeHint() + Decoration, Screen->availableGeometry());
        Window.resize(Frame.size() - Decoration);
        Window.move(Frame.topLeft());
    }
    Window.show();
    Window.raise();
    Window.activateWindow();
}

QRect PlaceBeside(const QRect& MainFrame, const QSize& Wanted, const QSize& Least,
                  const QRect& Free) {
    // Level with the main window, kept on the screen.
    const auto Top = [&](int Height) {
        return std::max(std::min(MainFrame.top(), Free.bottom() + 1 - Height), Free.top());
    };
    const int Height = std::min(Wanted.height(), Free.height());
    const int Right = Free.right() - MainFrame.right() - BesideGap;
    if (Right >= Least.width()) {
        const int Width = std::min(Wanted.width(), Right);
        return {MainFrame.right() + 1 + BesideGap, Top(Height), Width, Height};
    }
    const int Left = MainFrame.left() - BesideGap - Free.left();
    if (Left >= Least.width()) {
        const int Width = std::min(Wanted.width(), Left);
        return {MainFrame.left() - BesideGap - Width, Top(Height), Width, Height};
    }
    const int Width = std::min(Wanted.width(), Free.width());
    const int X = std::max(std::min(MainFrame.left(), Free.right() + 1 - Width), Free.left());
    const int Below = Free.bottom() - MainFrame.bottom() - BesideGap;
    if (Below >= Least.height())
        return {X, MainFrame.bottom() + 1 + BesideGap, Width, std::min(Wanted.height(), Below)};
    // No room anywhere: over the main window, at the screen's right edge.
    return {Free.right() + 1 - Width, Top(Height), Width, Height};
}

} // namespace tonvale
