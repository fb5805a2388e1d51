#include "ui/measure/board_measurement.h"

#include "ui/presets/fit_import.h"
#include "ui/tuning/band_names.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace tonvale {

namespace {

// Its texts, found by lupdate.
struct TMeasurementText {
    Q_DECLARE_TR_FUNCTIONS(BoardMeasurement)
};

} // namespace

QString ProblemText(EAnalysisProblem Problem) {
    switch (Problem) {
    case EAnalysisProblem::TooShort:
        return TMeasurementText::tr("it is shorter than the sweep");
    case EAnalysisProblem::TooQuiet:
        return TMeasurementText::tr("it stays below %1 dBFS").arg(QuietestPeakDbfs);
    case EAnalysisProblem::Clipped:
        return TMeasurementText::tr("it clips: turn the level down");
    case EAnalysisProblem::NoSweep:
        return TMeasurementText::tr("no sweep of this length was found in it");
    case EAnalysisProblem::None:
        break;
    }
    return {};
}

namespace {

TResult<TAnalysis, QString> Analysed(const TRecording& Recording, double Seconds,
                                     const QString& Which) {
    TSweepShape Shape;
    Shape.Seconds = Seconds;
    const TAnalysis Analysis = TSweepAnalyser(Shape, Recording.RateHz).Analyse(Recording.Samples);
    if (Analysis.Problem != EAnalysisProblem::None)
        return TMeasurementText::tr("The %1 cannot be measured: %2")
            .arg(Which, ProblemText(Analysis.Problem));
    return Analysis;
}

QString FrequencyText(double Hz) {
    if (Hz >= 1000.0)
        return TMeasurementText::tr("%1 kHz").arg(QLocale().toString(Hz / 1000.0, 'g', 3));
    return TMeasurementText::tr("%1 Hz").arg(std::lround(Hz));
}

// Tenths of a dB at most up, so "within" never claims less than was found.
QString WithinDb(double Db) {
    return ShownNumber(std::max(0.1, std::ceil(Db * 10.0 - 1e-9) / 10.0), 1);
}

} // namespace

QString ShownNumber(double Value, int Decimals) {
    return QLocale().toString(Value, 'f', Decimals);
}

QString SignedDb(double Db) {
    const double Rounded = std::round(Db * 10.0) / 10.0;
    return (Rounded > 0.0 ? QStringLiteral("+") : QString()) +
           ShownNumber(Rounded == 0.0 ? 0.0 : Rounded, 1);
}

TResult<TMeasurement, QString> MeasureBoard(const TRecording& Recording,
                                            const TRecording* Reference,
                                            const TMeasureRequest& Request) {
    const auto Measured =
        Analysed(Recording, Request.SweepSeconds, TMeasurementText::tr("recording"));
    if (!Measured)
        return Measured.Error();
    TMeasurement Result;
    Result.Curve = Measured.Value().Curve;
    Result.SweepStartSeconds = Measured.Value().SweepStartSeconds;
    if (Reference != nullptr) {
        const auto Flat =
            Analysed(*Reference, Request.SweepSeconds, TMeasurementText::tr("reference"));
        if (!Flat)
            return Flat.Error();
        Result.Curve = RelativeCurve(Result.Curve, Flat.Value().Curve);
        Result.Relative = true;
    }
    Result.Verdict = JudgeMeasurement(Result.Curve.GridDb, Request.SentTenths, Request.ToleranceDb,
                                      BoardFitter());
    return Result;
}

QString VerdictText(const TMeasureVerdict& Verdict) {
    const QString Range = TMeasurementText::tr("from %1 to %2")
                              .arg(FrequencyText(VerdictLowHz), FrequencyText(VerdictHighHz));
    if (Verdict.Within)
        return TMeasurementText::tr("The board plays what it was sent: within %1 dB %2")
            .arg(WithinDb(Verdict.LargestDb), Range);
    const double Allowed = Verdict.ToleranceDb * TenthsPerDb + 1e-9;
    QStringList Sentences;
    for (std::size_t B = 0; B < Verdict.Bands.size(); ++B) {
        const TBandVerdict& Band = Verdict.Bands[B];
        if (std::abs(Band.OffTenths()) <= Allowed)
            continue;
        const QString Off = ShownNumber(std::abs(Band.OffTenths()) / 10.0, 1);
        Sentences << (Band.OffTenths() < 0
                          ? TMeasurementText::tr("%1 measures %2 dB where %3 dB was sent: %4 dB "
                                                 "short")
                          : TMeasurementText::tr("%1 measures %2 dB where %3 dB was sent: %4 dB "
                                                 "over"))
                         .arg(BandName(B), SignedDb(Band.MeasuredTenths / 10.0),
                              SignedDb(Band.SentTenths / 10.0), Off);
    }
    if (Sentences.isEmpty())
        Sentences << TMeasurementText::tr(
                         "The board does not play what it was sent: %1 dB off at %2")
                         .arg(ShownNumber(Verdict.LargestDb, 1),
                              FrequencyText(Verdict.LargestAtHz));
    return Sentences.join(QStringLiteral(". "));
}

QString FiguresText(const TMeasureVerdict& Verdict) {
    return TMeasurementText::tr("Sent %1, %2, %3 dB; measured %4, %5, %6 dB. From 50 Hz to 16 "
                                "kHz: RMS %7 dB, largest %8 dB.")
        .arg(SignedDb(Verdict.Bands[0].SentTenths / 10.0),
             SignedDb(Verdict.Bands[1].SentTenths / 10.0),
             SignedDb(Verdict.Bands[2].SentTenths / 10.0),
             SignedDb(Verdict.Bands[0].MeasuredTenths / 10.0),
             SignedDb(Verdict.Bands[1].MeasuredTenths / 10.0),
             SignedDb(Verdict.Bands[2].MeasuredTenths / 10.0), ShownNumber(Verdict.RmsDb, 2),
             ShownNumber(Verdict.LargestDb, 2));
}

} // namespace tonvale
