#include "ui/response/headroom_strip.h"

#include "dsp/equalizer_numbers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

#include <cmath>

namespace tonvale {

namespace {

// Program material leaves a few dB below full scale at most; a boost beyond
// this is likely to clip.
constexpr int ClipFreeTenths = 60;

// The room of the peak's text, whatever it shows.
QString WidestPeak() {
    return THeadroomStrip::tr("peak %1%2 dB at %3")
        .arg(QStringLiteral("+"), QStringLiteral("88.8"), QStringLiteral("88.8 kHz"));
}

// Hz below 1 kHz, kHz with one decimal from there, decided on what is shown
// so that 999.7 Hz reads "1.0 kHz".
QString FrequencyText(double Hz) {
    const QLocale Locale;
    const long Whole = std::lround(Hz);
    if (Whole < 1000)
        return QStringLiteral("%1 Hz").arg(Whole);
    return QStringLiteral("%1 kHz").arg(Locale.toString(Hz / 1000.0, 'f', 1));
}

QLabel* NewLabel(const char* Name, QWidget* Parent) {
    auto* Label = new QLabel(Parent);
    Label->setObjectName(QString::fromLatin1(Name));
    Label->setTextFormat(Qt::PlainText);
    // Its own background: a new text repaints the label, not the whole
    // window under it.
    Label->setAutoFillBackground(true);
    return Label;
}

} // namespace

THeadroomStrip::THeadroomStrip(QWidget* Parent)
    : QWidget(Parent), lbPeak(NewLabel("lbPeak", this)), lbPlaying(NewLabel("lbPlaying", this)),
      lbClipWarning(NewLabel("lbClipWarning", this)) {
    setObjectName(QStringLiteral("pnHeadroom"));
    lbPlaying->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbClipWarning->setText(
        THeadroomStrip::tr("The board has no preamp: a boost this large may clip at the codec."));
    lbClipWarning->setWordWrap(true);
    QFont Bold = lbClipWarning->font();
    Bold.setBold(true);
    lbClipWarning->setFont(Bold);
    lbClipWarning->hide();
    lbPlaying->hide();
    ShowPeak({});
}

void THeadroomStrip::ShowPeak(const TResponsePeak& Peak) {
    lbPeak->setText(PeakText(Peak));
    lbClipWarning->setVisible(MayClip(Peak));
}

void THeadroomStrip::ShowPlaying(const QString& Text, bool Shown) {
    lbPlaying->setText(Text);
    lbPlaying->setVisible(Shown);
    Place();
}

// The places depend on the width, the font and the slot's name, never on the
// peak, so a new peak repaints its label and moves nothing.
THeadroomStrip::TPlaces THeadroomStrip::PlacesFor(int Width) const {
    const QFontMetrics Metrics(font());
    const int Line = Metrics.height();
    const int Gap = Metrics.horizontalAdvance(QLatin1Char('0')) * 2;
    const int Playing = Metrics.horizontalAdvance(lbPlaying->text()) + 1;
    const bool SideBySide = Metrics.horizontalAdvance(WidestPeak()) + Gap + Playing <= Width;
    const int Top = SideBySide ? Line : 2 * Line;
    return {QRect(0, 0, SideBySide ? Width - Gap - Playing : Width, Line),
            SideBySide ? QRect(Width - Playing, 0, Playing, Line) : QRect(0, Line, Width, Line),
            QRect(0, Top, Width, lbClipWarning->heightForWidth(Width))};
}

int THeadroomStrip::HeightFor(int Width) const {
    return PlacesFor(Width).Warning.bottom() + 1;
}

void THeadroomStrip::Place() {
    const TPlaces Places = PlacesFor(width());
    lbPeak->setGeometry(Places.Peak);
    lbPlaying->setGeometry(Places.Playing);
    lbClipWarning->setGeometry(Places.Warning);
}

void THeadroomStrip::resizeEvent(QResizeEvent* Event) {
    Place();
    QWidget::resizeEvent(Event);
}

void THeadroomStrip::changeEvent(QEvent* Event) {
    if (Event->type() == QEvent::FontChange)
        Place();
    QWidget::changeEvent(Event);
}

int PeakTenths(const TResponsePeak& Peak) {
    return int(std::lround(Peak.Db * TenthsPerDb));
}

QString PeakText(const TResponsePeak& Peak) {
    const QLocale Locale;
    const int Tenths = PeakTenths(Peak);
    const QString Db = Locale.toString(double(Tenths) / TenthsPerDb, 'f', 1);
    if (Tenths == 0)
        return THeadroomStrip::tr("peak %1 dB").arg(Db);
    return THeadroomStrip::tr("peak %1%2 dB at %3")
        .arg(Tenths > 0 ? Locale.positiveSign() : QString(), Db, FrequencyText(Peak.Hz));
}

bool MayClip(const TResponsePeak& Peak) {
    return PeakTenths(Peak) > ClipFreeTenths;
}

} // namespace tonvale
