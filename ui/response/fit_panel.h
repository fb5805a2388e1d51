#pragma once

// The strip under the response while a fit is previewed: what the curves
// are, the gains and figures, what was left out, and Apply and Cancel.

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tonvale {

class TFitPanel final : public QWidget {
    Q_OBJECT

public:
    explicit TFitPanel(QWidget* Parent);
    // Lines, shown one under the other.
    void ShowSummary(const QStringList& Lines);
    // The height that shows the whole summary at Width.
    int HeightFor(int Width) const;

    QLabel* const lbSummary;
    QPushButton* const btApply;
    QPushButton* const btCancel;

signals:
    void Applied();
    void Cancelled();
};

} // namespace tonvale
