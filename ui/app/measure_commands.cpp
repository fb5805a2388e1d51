#include "ui/app/measure_commands.h"

#include "dsp/other_tool_curves.h"
#include "ui/app/console.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/board_measurement.h"
#include "ui/measure/measured_curve_file.h"
#include "ui/tuning/band_names.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <optional>

namespace tonvale {

namespace {

constexpr int Within = 0;
constexpr int NotWithin = 1;

// Its texts, found by lupdate.
struct TMeasureCommandsText {
    Q_DECLARE_TR_FUNCTIONS(MeasureCommands)
};

// A JSON string: quotes, backslashes and control characters escaped.
QString JsonString(const QString& Text) {
    QString Out = QStringLiteral("\"");
    for (const QChar C : Text) {
        if (C == u'"' || C == u'\\')
            Out += QLatin1Char('\\') + C;
        else if (C.unicode() < 0x20)
            Out += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QLatin1Char('0'));
        else
            Out += C;
    }
    return Out + QLatin1Char('"');
}

// JSON's numbers, whatever the language.
QString Fixed(double Value, int Decimals) {
    return QString::number(Value, 'f', Decimals);
}

QString JsonReport(const TMeasureVerdict& Verdict) {
    QStringList Bands;
    for (const TBandVerdict& Band : Verdict.Bands)
        Bands << QStringLiteral("{\"frequency\": %1, \"sent\": %2, \"measured\": %3}")
                     .arg(std::lround(Band.FreqHz))
                     .arg(Fixed(Band.SentTenths / 10.0, 1), Fixed(Band.MeasuredTenths / 10.0, 1));
    return QStringLiteral("{\"bands\": [%1], \"rms\": %2, \"largest\": %3, \"largest_at\": %4, "
                          "\"tolerance\": %5, \"within\": %6, \"verdict\": %7}")
        .arg(Bands.join(QStringLiteral(", ")), Fixed(Verdict.RmsDb, 3), Fixed(Verdict.LargestDb, 3),
             QString::number(std::lround(Verdict.LargestAtHz)), Fixed(Verdict.ToleranceDb, 2),
             Verdict.Within ? QStringLiteral("true") : QStringLiteral("false"),
             JsonString(VerdictText(Verdict)));
}

QString Column(const QString& Text, int Width) {
    return Text.leftJustified(Width);
}

QString TableReport(const TAnalyseRequest& Request, const TRecording& Recording,
                    const TMeasurement& Measurement) {
    const TMeasureVerdict& Verdict = Measurement.Verdict;
    QString Text = TMeasureCommandsText::tr("%1: channel %2 of %3 at %4 Hz, the sweep from %5 s")
                       .arg(Request.Recording)
                       .arg(Recording.Channel)
                       .arg(Recording.Channels)
                       .arg(std::lround(Recording.RateHz))
                       .arg(ShownNumber(Measurement.SweepStartSeconds, 3)) +
                   QLatin1Char('\n');
    if (Measurement.Relative)
        Text +=
            TMeasureCommandsText::tr("relative to the flat reference %1").arg(Request.Reference) +
            QLatin1Char('\n');
    Text += QLatin1Char('\n') + Column(TMeasureCommandsText::tr("Band"), 10) +
            Column(TMeasureCommandsText::tr("Sent"), 10) +
            Column(TMeasureCommandsText::tr("Measured"), 10) + TMeasureCommandsText::tr("Error") +
            QLatin1Char('\n');
    for (std::size_t B = 0; B < Verdict.Bands.size(); ++B) {
        const TBandVerdict& Band = Verdict.Bands[B];
        Text += Column(BandName(B), 10) + Column(SignedDb(Band.SentTenths / 10.0) + " dB", 10) +
                Column(SignedDb(Band.MeasuredTenths / 10.0) + " dB", 10) +
                SignedDb(Band.OffTenths() / 10.0) + " dB\n";
    }
    Text += QLatin1Char('\n') +
            TMeasureCommandsText::tr(
                "Measured minus sent from 50 Hz to 16 kHz: RMS %1 dB, largest %2 dB at %3 Hz")
                .arg(ShownNumber(Verdict.RmsDb, 2), ShownNumber(Verdict.LargestDb, 2))
                .arg(std::lround(Verdict.LargestAtHz)) +
            QLatin1Char('\n');
    return Text + VerdictText(Verdict);
}

std::optional<TRecording> Read(const QString& Path, int Channel) {
    auto Read = ReadRecording(Path, Channel);
    if (!Read) {
        PrintLine(stderr, Read.Error());
        return std::nullopt;
    }
    return std::move(Read).Value();
}

} // namespace

int RunMeasureSignal(const QString& Path, double Seconds) {
    TSweepShape Shape;
    Shape.Seconds = Seconds;
    if (const TSaveResult Written =
            WriteSignalFile(Path, MeasureSignal(Shape, SignalSampleRate), SignalSampleRate);
        !Written) {
        PrintLine(stderr, TMeasureCommandsText::tr("The signal was not written to %1: %2")
                              .arg(Path, Written.Error()));
        return 1;
    }
    PrintText(stdout, TMeasureCommandsText::tr(
                          "%1: a %2 s sweep from 20 Hz to 20 kHz at -12 dBFS between a second "
                          "of silence before and after, 48 kHz, 24-bit")
                          .arg(Path, QString::number(Seconds)));
    return 0;
}

int RunAnalyse(const TAnalyseRequest& Request) {
    const std::optional<TRecording> Recording = Read(Request.Recording, Request.Channel);
    if (!Recording)
        return NotWithin;
    std::optional<TRecording> Reference;
    if (!Request.Reference.isEmpty()) {
        Reference = Read(Request.Reference, Request.Channel);
        if (!Reference)
            return NotWithin;
    }
    TMeasureRequest Measure;
    Measure.SweepSeconds = Request.SweepSeconds;
    Measure.SentTenths = Request.SentTenths;
    Measure.ToleranceDb = Request.ToleranceDb;
    const auto Result = MeasureBoard(*Recording, Reference ? &*Reference : nullptr, Measure);
    if (!Result) {
        PrintLine(stderr, Result.Error());
        return NotWithin;
    }
    const TMeasurement& Measurement = Result.Value();
    const std::pair<QString, QByteArray> Saves[] = {
        {Request.CurvePath, GraphicCurveText(Measurement)},
        {Request.CsvPath, CsvText(Measurement)}};
    for (const auto& [Path, Text] : Saves)
        if (!Path.isEmpty())
            if (const TSaveResult Saved = SaveCurveFile(Path, Text); !Saved) {
                PrintLine(stderr,
                          TMeasureCommandsText::tr("The measured curve was not saved to %1: %2")
                              .arg(Path, Saved.Error()));
                return NotWithin;
            }
    PrintText(stdout, Request.Json ? JsonReport(Measurement.Verdict)
                                   : TableReport(Request, *Recording, Measurement));
    return Measurement.Verdict.Within ? Within : NotWithin;
}

} // namespace tonvale
