#pragma once

// "Set gains...": the three gains typed, in a small dialog of three fields
// preset with the window's gains. A field takes what was typed in the
// user's locale (and with "." as the decimal sign where that is clear); one
// that holds no gain the band can take says why beside it, and OK waits
// until every field holds one.

#include "dsp/gain_decimal.h"
#include "ui/tuning/tuning_model.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace tonvale {

class TGainBox;

class TGainsDialog final : public QDialog {
    Q_OBJECT

public:
    TGainsDialog(QWidget* Parent, const TBandTenths& Gains, const TGainRange& Range = {});

    // nullopt while a field is refused.
    std::optional<TBandTenths> Gains() const;

    std::array<TGainBox*, 3> Boxes;
    // Beside each field: why it is refused, or what a gain with more
    // decimals is taken as ("Taken as 0,2 dB").
    std::array<QLabel*, 3> Notes;
    QPushButton* btOk;

private:
    void Follow();
};

// The gains chosen with OK; nullopt on Cancel.
std::optional<TBandTenths> AskForGains(QWidget* Parent, const TBandTenths& Gains,
                                       const TGainRange& Range = {});

} // namespace tonvale
