#include "ui/tuning/gains_dialog.h"

#include "ui/tuning/band_names.h"
#include "ui/tuning/gain_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tonvale {

TGainsDialog::TGainsDialog(QWidget* Parent, const TBandTenths& Gains, const TGainRange& Range)
    : QDialog(Parent) {
    setObjectName(QStringLiteral("dlgSetGains"));
    setWindowTitle(tr("Set gains"));
    auto* Form = new QFormLayout(this);
    for (std::size_t Band = 0; Band < Boxes.size(); ++Band) {
        Boxes[Band] = new TGainBox(this, Gains[Band], Range);
        Boxes[Band]->setObjectName(QStringLiteral("sbGain%1").arg(Band + 1));
        Boxes[Band]->setAccessibleName(tr("%1 gain").arg(BandName(Band)));
        Notes[Band] = new QLabel(this);
        Notes[Band]->setObjectName(QStringLiteral("lbGain%1Note").arg(Band + 1));
        auto* Row = new QHBoxLayout;
        Row->addWidget(Boxes[Band]);
        Row->addWidget(Notes[Band]);
        Row->addStretch();
        auto* Label = new QLabel(BandName(Band), this);
        Label->setBuddy(Boxes[Band]);
        Form->addRow(Label, Row);
        connect(Boxes[Band], &TGainBox::Judged, this, &TGainsDialog::Follow);
    }
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btOk = Buttons->button(QDialogButtonBox::Ok);
    Form->addRow(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Follow();
    Boxes[0]->setFocus();
}

// Beside each field why it is refused or what it is taken as, also for a
// screen reader; OK only when every field holds a gain.
void TGainsDialog::Follow() {
    for (std::size_t Band = 0; Band < Boxes.size(); ++Band) {
        const QString Why = Boxes[Band]->Note();
        Notes[Band]->setText(Why);
        Boxes[Band]->setAccessibleDescription(Why);
    }
    btOk->setEnabled(Gains().has_value());
}

std::optional<TBandTenths> TGainsDialog::Gains() const {
    TBandTenths Tenths{};
    for (std::size_t Band = 0; Band < Boxes.size(); ++Band) {
        const auto Gain = Boxes[Band]->Tenths();
        if (!Gain)
            return std::nullopt;
        Tenths[Band] = *Gain;
    }
    return Tenths;
}

std::optional<TBandTenths> AskForGains(QWidget* Parent, const TBandTenths& Gains,
                                       const TGainRange& Range) {
    TGainsDialog Dialog(Parent, Gains, Range);
    if (Dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Dialog.Gains();
}

} // namespace tonvale
