#pragma once

// The response the board plays, in a window of its own beside the main one:
// the three bands' magnitude from 20 Hz to 20 kHz on a logarithmic axis in
// dB, the cascade drawn strongly and each band faintly, the band frequencies
// marked and a banner while muted; under it the cascade's peak, marked on
// the curve too, and which A/B slot plays. It is computed from the
// coefficient records that the tuning's gains send, and only when it is
// painted or read, so a change costs a flag, a scheduled repaint of the plot
// and, while shown, one queued refresh of the peak's text; however many
// changes come before the repaint, it computes once, only the bands whose
// gain changed, and the peak from the curve itself. The grid and its labels
// are drawn once for each size, theme and font. Colours come from the
// palette and margins from the font, so it reads in any theme and at any
// font size. A measurement of the board, handed over as plain data, is
// drawn over the curve, with its verdict and saves under the plot.

#include "dsp/equalizer_coeffs.h"
#include "dsp/response.h"
#include "dsp/response_peak.h"
#include "ui/presets/fit_import.h"
#include "ui/response/measured_overlay.h"
#include "ui/tuning/tuning_model.h"

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

namespace tonvale {

class TCompareSlots;
class TFitPanel;
class THeadroomStrip;
class TMeasuredPanel;

class TResponseWindow final : public QWidget {
    Q_OBJECT

public:
    // A window of Main's, which closes with it; hidden until shown. It
    // follows Tuning and Compare, which outlive it.
    TResponseWindow(QWidget& Main, const TTuningModel& Tuning, const TCompareSlots& Compare);
    // Shows the window beside the main one the first time, and brings it to
    // the front after that.
    void ShowBesideMain();

    // The fit of Import, shown before anything is sent: the file's curve
    // dashed, the fitted bands in place of the tuning's, and under them the
    // gains, the figures and what was left out, with Apply and Cancel. A new
    // preview takes the place of the one shown.
    void ShowFitPreview(const TFitImport& Import, const QString& Name);
    bool Previewing() const { return FPreview.has_value(); }
    // The previewed gains, and the file's curve on FitFrequencies().
    const TBandTenths& PreviewTenths() const;
    const std::vector<double>& PreviewSourceDb() const;

    // A measurement of the board, drawn over the response with its verdict
    // under the plot and its saves beside it, in place of the one shown
    // before; the window is shown too. While the gains sent differ from the
    // measured ones, the curve is drawn faded and a note says for which
    // gains it was measured. A fit's preview hides it until it ends.
    void ShowMeasured(TMeasuredOverlay Measured);
    const TMeasuredOverlay* Measured() const;
    bool MeasuredStale() const;
    bool MeasuredDrawn() const { return Measured() != nullptr && !FPreview; }
    // The measured curve's colour as drawn (faded when stale), and the
    // legend's entries, top to bottom; none without a measurement drawn.
    QColor MeasuredColour() const;
    QStringList LegendTexts() const;
    // Where a frequency and a level lie on the plot.
    QPointF PointOf(double Hz, double Db) const;

    // What the window plots now (the tuning's, also during a preview).
    const TBandCoeffsSet& Coeffs() const;
    const TResponseCurve& Curve() const;
    bool Muted() const;
    // The largest value of the curve shown (the preview's during a preview),
    // from the same records, and where it is marked on the plot: nowhere
    // when it rounds to 0.0 dB, which names no frequency either.
    const TResponsePeak& Peak() const;
    std::optional<QPointF> PeakMarker() const;

    // A text as painted.
    struct TLabel {
        QRectF Rect;
        QString Text;
    };
    // The axis and band labels that fit at the current size and font; none
    // overlaps another or the plot area, and all lie inside the window.
    std::vector<TLabel> Labels() const;
    QRectF PlotArea() const;
    // The strip across the top of the plot area while muted; empty otherwise.
    QRectF MuteBanner() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The preview's panel, built with the first preview.
    TFitPanel& FitPanel();
    // The measurement's panel, built with the first measurement.
    TMeasuredPanel* MeasuredPanel() const { return FMeasuredPanel; }
    THeadroomStrip* const pnHeadroom;

signals:
    // Apply in the preview; Cancel, Escape and the close box send nothing.
    void FitApplied(const TBandTenths& Tenths);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Where a frequency and a level lie in the plot area Area.
    static double XOf(const QRectF& Area, double Hz);
    static double YOf(const QRectF& Area, double Db);
    const QPixmap& Background() const;
    void DrawGrid(QPainter& Painter) const;
    void DrawMuteBanner(QPainter& Painter) const;
    void DrawCurves(QPainter& Painter) const;
    QColor StrongColour() const;
    double LineWidth() const;
    QPixmap MarkerDot() const;
    void DrawPeakMarker(QPainter& Painter) const;
    void DrawLegend(QPainter& Painter) const;
    bool MeasuredForOthers() const;
    void FollowMeasured();
    void MarkMeasured(bool Stale);

    void TuningChanged();
    void FollowCompare();
    void RefreshStrip();
    void EndPreview();
    void ShowWithRoom();
    void PlaceChildren();
    // Where the plot lies at the current size, font, strip and panel.
    QRectF PlaceOfPlot() const;
    int PanelHeight(int Width) const;    // 0 without a preview
    int MeasuredHeight(int Width) const; // 0 without a measurement drawn
    int StripHeight(int Width) const;

    struct TPreview {
        TBandTenths Tenths;
        std::vector<double> SourceDb; // on FitFrequencies()
        TResponseCurve Curve;         // the fitted bands on the window's frequencies
        TResponsePeak Peak;
    };
    std::optional<TPreview> FPreview;
    TFitPanel* FFitPanel = nullptr;
    TMeasuredPanel* FMeasuredPanel = nullptr;
    std::vector<double> FMeasuredShares; // the measured curve's along the axis

    QWidget& FMain;
    const TTuningModel& FTuning;
    const TCompareSlots& FCompare;
    bool FPlaced = false;
    bool FStripStale = false;
    // Brought up to date from the tuning when read, band by band: a band's
    // curve is computed again only when its gain has changed.
    mutable bool FStale = true;
    mutable std::array<std::optional<float>, 3> FCurveGains;
    mutable TBandCoeffsSet FCoeffs{};
    mutable TResponseCurve FCurve;
    mutable TResponsePeak FPeak;
    // The window's and the plot's ground, the grid and the labels, and what
    // they were drawn for.
    struct TBackgroundKey {
        QSize Size;
        qreal Ratio = 0;
        qint64 Palette = 0;
        QString Font;
        QRectF Plot;
        bool operator==(const TBackgroundKey&) const = default;
    };
    mutable QPixmap FBackground;
    mutable QPixmap FMarker;
    // PlotArea, worked out again after anything that moves it.
    mutable std::optional<QRectF> FPlotArea;
    mutable QSize FPlotAreaSize;
    mutable TBackgroundKey FBackgroundKey;
};

// The frame of a window beside the main window's frame MainFrame, within the
// free area Free: Wanted when there is room, and no smaller than Least. To
// the right, else to the left, level with the main window; else below it;
// else at the screen's right edge.
QRect PlaceBeside(const QRect& MainFrame, const QSize& Wanted, const QSize& Least,
                  const QRect& Free);

// Shows Window beside Main, raised and active; it is placed there the first
// time only (Placed), so that where the user moved it since is kept.
void ShowBeside(QWidget& Window, const QWidget& Main, bool& Placed);

} // namespace tonvale
