#include "ui/tuning/gains_dialog.h"

#include "dsp/equalizer_numbers.h"
#include "ui/tuning/band_names.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

#include <cmath>

namespace tonvale {

namespace {

QDoubleSpinBox* NewGainBox(QWidget* Parent, std::size_t Band, int Tenths) {
    auto* Box = new QDoubleSpinBox(Parent);
    Box->setObjectName(QStringLiteral("sbGain%1").arg(Band + 1));
    Box->setAccessibleName(TGainsDialog::tr("%1 gain").arg(BandName(Band)));
    Box->setDecimals(1);
    Box->setSingleStep(0.1);
    Box->setRange(-MaxGainDb, MaxGainDb);
    Box->setSuffix(QStringLiteral(" dB"));
    Box->setValue(GainOfTenths(Tenths));
    return Box;
}

} // namespace

TGainsDialog::TGainsDialog(QWidget* Parent, const TBandTenths& Gains) : QDialog(Parent) {
    setObjectName(QStringLiteral("dlgSetGains"));
    setWindowTitle(tr("Set gains"));
    auto* Form = new QFormLayout(this);
    for (std::size_t Band = 0; Band < Boxes.size(); ++Band) {
        Boxes[Band] = NewGainBox(this, Band, Gains[Band]);
        auto* Label = new QLabel(BandName(Band), this);
        Label->setBuddy(Boxes[Band]);
        Form->addRow(Label, Boxes[Band]);
    }
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Form->addRow(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Boxes[0]->setFocus();
}

TBandTenths TGainsDialog::Gains() const {
    TBandTenths Tenths{};
    for (std::size_t Band = 0; Band < Boxes.size(); ++Band)
        Tenths[Band] = static_cast<int>(std::lround(Boxes[Band]->value() * TenthsPerDb));
    return Tenths;
}

std::optional<TBandTenths> AskForGains(QWidget* Parent, const TBandTenths& Gains) {
    TGainsDialog Dialog(Parent, Gains);
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Dialog.Gains();
}

} // namespace tonvale
