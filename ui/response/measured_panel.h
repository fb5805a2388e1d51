#pragma once

// Under the response while a measurement is shown: the verdict in words and
// its figures, a note when the gains have changed since it was taken, and
// the measured curve saved as a graphic curve or as CSV.

#include "ui/files/user_files.h"
#include "ui/response/measured_overlay.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tonvale {

enum class EMeasuredSave { GraphicCurve, Csv };

class TMeasuredPanel final : public QWidget {
    Q_OBJECT

public:
    explicit TMeasuredPanel(QWidget* Parent);

    // Takes the place of the measurement shown before.
    void Show(TMeasuredOverlay Measured);
    const std::optional<TMeasuredOverlay>& Measured() const { return FMeasured; }
    // Stale: the gains sent now are others than the measured ones; the
    // verdict greys and a note names the gains it was measured for.
    void SetStale(bool Stale);
    bool Stale() const { return FStale; }
    // The height that shows every line at Width.
    int HeightFor(int Width) const;
    // Writes the measured curve to Path as Kind, as Save curve... and
    // Save CSV... do once their dialog is answered.
    TSaveResult Save(const QString& Path, EMeasuredSave Kind) const;

    QLabel* const lbStale;
    QLabel* const lbVerdict;
    QLabel* const lbFigures;
    QPushButton* const btSaveCurve;
    QPushButton* const btSaveCsv;

private:
    void SaveClick(EMeasuredSave Kind);

    std::optional<TMeasuredOverlay> FMeasured;
    bool FStale = false;
};

// "300 Hz +6.0 dB, 1 kHz 0.0 dB, 3 kHz -4.5 dB".
QString GainsText(const std::array<int, 3>& Tenths);

} // namespace tonvale
