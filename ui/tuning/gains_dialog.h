#pragma once

// "Set gains...": the three gains typed, in a small dialog of three spin
// boxes (dB in 0.1 dB steps from -12.0 to +12.0, with the user's decimal
// separator), preset with the window's gains.

#include "ui/tuning/tuning_model.h"

#include <QDialog>

#include <array>
#include <optional>

class QDoubleSpinBox;

namespace tonvale {

class TGainsDialog final : public QDialog {
    Q_OBJECT

public:
    TGainsDialog(QWidget* Parent, const TBandTenths& Gains);

    TBandTenths Gains() const;

    std::array<QDoubleSpinBox*, 3> Boxes;
};

// The gains chosen with OK; nullopt on Cancel.
std::optional<TBandTenths> AskForGains(QWidget* Parent, const TBandTenths& Gains);

} // namespace tonvale
