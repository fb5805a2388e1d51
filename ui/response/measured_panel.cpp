/*
 * Shows one measurement at a time as wrapped text and writes its ready-made bytes to a file. Show
 * fills the labels and keeps the overlay, which the save path and the stale note read later. The
 * stale flag is held apart from the overlay, so it outlives a change of measurement until SetStale
 * is called again. Both buttons go through SaveClick, which asks for a path and leaves the writing
 * to Save.
 */
#include "ui/response/measured_panel.h"

#include "ui/tuning/band_names.h"
#include "ui/tuning/gain_scale.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tonvale {

TMeasuredPanel::TMeasuredPanel(QWidget* Parent)
    : QWidget(Parent), lbStale(new QLabel(this)), lbVerdict(new QLabel(this)),
      lbFigures(new QLabel(this)), btSaveCurve(new QPushButton(tr("Save curve..."), this)),
      btSaveCsv(new QPushButton(tr("Save CSV..."), this)) {
    setObjectName(QStringLiteral("pnMeasured"));
    // Over the window's own painting, which fills the whole window.
    setAutoFillBackground(true);
    setAccessibleName(tr("Measurement"));
    lbStale->setObjectName(QStringLiteral("lbMeasuredStale"));
    lbVerdict->setObjectName(QStringLiteral("lbMeasuredVerdict"));
    lbFigures->setObjectName(QStringLiteral("lbMeasuredFigures"));
    btSaveCurve->setObjectName(QStringLiteral("btSaveCurve"));
    btSaveCsv->setObjectName(QStringLiteral("btSaveCsv"));
    // Plain text keeps characters such as < in a verdict from being read as markup. Word wrap
    // makes the layout's height depend on its width, which HeightFor relies on.
    for (QLabel* Label : {lbStale, lbVerdict, lbFigures}) {
        Label->setTextFormat(Qt::PlainText);
        Label->setWordWrap(true);
        Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    lbVerdict->setAccessibleName(tr("Verdict"));
    lbFigures->setAccessibleName(tr("Figures of the measurement"));
    lbStale->setAccessibleName(tr("Measured for other gains"));
    QFont Strong = lbVerdict->font();
    Strong.setBold(true);
    lbVerdict->setFont(Strong);
    lbStale->hide();
    auto* Lines = new QVBoxLayout;
    Lines->setContentsMargins(0, 0, 0, 0);
    Lines->addWidget(lbStale);
    Lines->addWidget(lbVerdict);
    Lines->addWidget(lbFigures);
    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(btSaveCurve);
    Buttons->addWidget(btSaveCsv);
    // Takes up the spare height, so the buttons stay at the top beside long figures.
    Buttons->addStretch();
    auto* Row = new QHBoxLayout(this);
    Row->addLayout(Lines, 1);
    Row->addLayout(Buttons);
    connect(btSaveCurve, &QPushButton::clicked, this,
            [this] { SaveClick(EMeasuredSave::GraphicCurve); });
    connect(btSaveCsv, &QPushButton::clicked, this, [this] { SaveClick(EMeasuredSave::Csv); });
}

// The labels are filled before the move empties Measured, and SetStale runs after it, so that the
// note names the new measurement's gains.
void TMeasuredPanel::Show(TMeasuredOverlay Measured) {
    lbVerdict->setText(Measured.Verdict);
    lbFigures->setText(Measured.Figures);
    FMeasured = std::move(Measured);
    SetStale(FStale);
}

void TMeasuredPanel::SetStale(bool Stale) {
    FStale = Stale;
    if (FMeasured)
        lbStale->setText(tr("Measured for %1, not for the gains sent now: measure again to "
                            "compare.")
                             .arg(GainsText(FMeasured->SentTenths)));
    lbStale->setVisible(Stale);
    // Greyed: it judged other gains.
    lbVerdict->setEnabled(!Stale);
    lbFigures->setEnabled(!Stale);
    // A hidden note takes no room in the layout, so the size wanted changes with Stale. The
    // response window sets the final geometry afterwards through PlaceChildren.
    adjustSize();
}

int TMeasuredPanel::HeightFor(int Width) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(Width)
                                         : sizeHint().height();
}

void TMeasuredPanel::SaveClick(EMeasuredSave Kind) {
    if (!FMeasured)
        return;
    const bool Csv = Kind == EMeasuredSave::Csv;
    const QDir Folder(FMeasured->Folder.isEmpty() ? QDir::homePath() : FMeasured->Folder);
    const QString Path = QFileDialog::getSaveFileName(
        this, Csv ? tr("Save CSV") : tr("Save curve"),
        Folder.filePath(Csv ? QStringLiteral("measured.csv") : QStringLiteral("measured.txt")),
        Csv ? tr("CSV files (*.csv)") : tr("Graphic curves (*.txt)"));
    // The dialog was cancelled, which is no error.
    if (Path.isEmpty())
        return;
    // Path and error go into a single arg call, so a path that itself contains %2 is not filled in
    // a second time.
    if (const TSaveResult Saved = Save(Path, Kind); !Saved)
        QMessageBox::warning(
            this, window()->windowTitle(),
            tr("The measured curve was not saved to %1: %2").arg(Path, Saved.Error()));
}

TSaveResult TMeasuredPanel::Save(const QString& Path, EMeasuredSave Kind) const {
    if (!FMeasured)
        return tr("No measurement is shown.");
    // Kind alone picks the bytes; the extension in Path is not looked at.
    return SaveFileAtomically(Path, Kind == EMeasuredSave::Csv ? FMeasured->Csv
                                                               : FMeasured->GraphicCurve);
}

QString GainsText(const std::array<int, 3>& Tenths) {
    QStringList Bands;
    // The index in Tenths is also the band's number: {60, 0, -45} puts 60 tenths, +6.0 dB, on the
    // first band.
    for (std::size_t Band = 0; Band < Tenths.size(); ++Band)
        Bands << BandName(Band) + QLatin1Char(' ') + SpokenGain(PositionOfTenths(Tenths[Band]));
    return Bands.join(QStringLiteral(", "));
}

} // namespace tonvale
