#include "ui/tuning/gain_box.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace tonvale {

TGainBox::TGainBox(QWidget* Parent, int Tenths, const TGainRange& Range)
    : QAbstractSpinBox(Parent), FRange(Range) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &TGainBox::Judge);
    SetText(TypedGainText(Tenths, locale()));
}

void TGainBox::SetText(const QString& Text) {
    lineEdit()->setText(Text);
    Judge(); // the same text again raises no change
}

void TGainBox::Judge() {
    FRead = ReadTypedGain(text(), locale(), FRange);
    emit Judged();
}

QString TGainBox::Note() const {
    const auto Gain = [this](int Tenths) {
        const QString Number = locale().toString(Tenths / static_cast<double>(TenthsPerDb), 'f', 1);
        return Tenths > 0 ? locale().positiveSign() + Number : Number;
    };
    switch (FRead.Fault) {
    case ETypedGainFault::None:
        return FRead.Rounded ? tr("Taken as %1").arg(TypedGainText(*FRead.Tenths, locale()))
                             : QString();
    case ETypedGainFault::Empty:
        return tr("Type a gain in dB");
    case ETypedGainFault::NotANumber:
        return tr("Not a number");
    case ETypedGainFault::OtherDecimalSign:
        return tr("Not a number: the decimal sign is \"%1\"").arg(locale().decimalPoint());
    case ETypedGainFault::Ambiguous:
        return tr("Unclear: write the decimal sign as \"%1\"").arg(locale().decimalPoint());
    case ETypedGainFault::OutOfRange:
        return tr("Outside %1 to %2 dB").arg(Gain(FRange.LowestTenths), Gain(FRange.HighestTenths));
    }
    return {};
}

QValidator::State TGainBox::validate(QString& /*Input*/, int& /*Position*/) const {
    return QValidator::Acceptable;
}

void TGainBox::fixup(QString& /*Input*/) const {}

void TGainBox::stepBy(int Steps) {
    if (!FRead.Tenths)
        return;
    const int Stepped =
        std::clamp(*FRead.Tenths + Steps, FRange.LowestTenths, FRange.HighestTenths);
    SetText(TypedGainText(Stepped, locale()));
    selectAll();
}

QSize TGainBox::sizeHint() const {
    ensurePolished();
    const QFontMetrics Metrics = fontMetrics();
    int Width = 0;
    for (const int Tenths : {FRange.LowestTenths, FRange.HighestTenths})
        Width = std::max(Width, Metrics.horizontalAdvance(TypedGainText(Tenths, locale()) + u' '));
    Width += 2; // the cursor
    QStyleOptionSpinBox Option;
    initStyleOption(&Option);
    const QSize Text(Width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &Option, Text, this);
}

QSize TGainBox::minimumSizeHint() const {
    return sizeHint();
}

QAbstractSpinBox::StepEnabled TGainBox::stepEnabled() const {
    StepEnabled Enabled = StepNone;
    if (FRead.Tenths && *FRead.Tenths < FRange.HighestTenths)
        Enabled |= StepUpEnabled;
    if (FRead.Tenths && *FRead.Tenths > FRange.LowestTenths)
        Enabled |= StepDownEnabled;
    return Enabled;
}

} // namespace tonvale
