#include "ui/response/fit_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tonvale {

TFitPanel::TFitPanel(QWidget* Parent)
    : QWidget(Parent), lbSummary(new QLabel(this)), btApply(new QPushButton(tr("Apply"), this)),
      btCancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("pnFit"));
    // Over the window's own painting, which fills the whole window.
    setAutoFillBackground(true);
    lbSummary->setObjectName(QStringLiteral("lbFitSummary"));
    lbSummary->setTextFormat(Qt::PlainText);
    lbSummary->setWordWrap(true);
    lbSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btApply->setObjectName(QStringLiteral("btApply"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(btApply);
    Buttons->addWidget(btCancel);
    Buttons->addStretch();
    auto* Row = new QHBoxLayout(this);
    Row->addWidget(lbSummary, 1);
    Row->addLayout(Buttons);
    setAccessibleName(tr("Fit preview"));
    connect(btApply, &QPushButton::clicked, this, &TFitPanel::Applied);
    connect(btCancel, &QPushButton::clicked, this, &TFitPanel::Cancelled);
}

int TFitPanel::HeightFor(int Width) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(Width)
                                         : sizeHint().height();
}

void TFitPanel::ShowSummary(const QStringList& Lines) {
    lbSummary->setText(Lines.join(u'\n'));
    adjustSize();
}

} // namespace tonvale
