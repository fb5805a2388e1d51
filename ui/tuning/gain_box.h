#pragma once

// A field for one band's gain: it keeps what was typed, as typed, and says
// whether that is a gain the band can take. Up and Down (and Page Up and
// Page Down, 1 dB) step a gain it holds by 0.1 dB within the range.

#include "ui/tuning/typed_gain.h"

#include <QAbstractSpinBox>

#include <optional>

namespace tonvale {

class TGainBox final : public QAbstractSpinBox {
    Q_OBJECT

public:
    TGainBox(QWidget* Parent, int Tenths, const TGainRange& Range = {});

    // nullopt while what the field holds is refused.
    std::optional<int> Tenths() const { return FRead.Tenths; }
    // For beside the field: why it is refused, or what a gain that had more
    // decimals is taken as; empty for a gain as typed.
    QString Note() const;
    void SetText(const QString& Text);

    // What was typed stays: the box judges it, never corrects it.
    QValidator::State validate(QString& Input, int& Position) const override;
    void fixup(QString& Input) const override;
    void stepBy(int Steps) override;
    // Room for the widest gain of the range, as a spin box of numbers has.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Judged();

protected:
    StepEnabled stepEnabled() const override;

private:
    void Judge();

    const TGainRange FRange;
    TTypedGain FRead;
};

} // namespace tonvale
