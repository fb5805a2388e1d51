#include "ui/presets/preset_file.h"

#include "device/result.h"
#include "dsp/equalizer_numbers.h"
#include "dsp/gain_decimal.h"
#include "dsp/other_tool_curves.h"
#include "ui/files/user_files.h"
#include "ui/presets/filter_lines.h"
#include "ui/presets/preset_text.h"
#include "ui/widgets/shown_text.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace tonvale {
namespace {

struct TPresetFileText {
    Q_DECLARE_TR_FUNCTIONS(PresetFile)
};

// The one Q of every band, as the files write it.
const QString BandQ = QString::number(EqualizerQ);

// A number as written, compared and rounded by its decimal digits, so that
// 300.00 is 300 and the halfway cases are decided exactly.
struct TDecimal {
    // Set only beside a nonzero value: ToDecimal clears it for "-0.0", so that Text() gives "0".
    bool Negative = false;
    QString Whole;    // no leading zeros; empty for 0
    QString Fraction; // no trailing zeros

    bool IsZero() const { return Whole.isEmpty() && Fraction.isEmpty(); }
    // The value in its shortest form: "300", "0.7", "-2.5".
    QString Text() const {
        // Puts back the 0 that Whole leaves out, so ".7" and "00.70" both come out as "0.7".
        const QString Digits = Whole.isEmpty() ? QStringLiteral("0") : Whole;
        return (Negative ? QStringLiteral("-") : QString()) + Digits +
               (Fraction.isEmpty() ? QString() : QLatin1Char('.') + Fraction);
    }
    // Value has to be in the same shortest form, as QString::number writes a whole number: a
    // decimal read from "300.00" equals "300" but not "300.0".
    bool Equals(const QString& Value) const { return Text() == Value; }
};

// A number as the reader of filter lines wrote it: digits with at most one
// point, a sign before them.
TDecimal ToDecimal(QStringView Text) {
    TDecimal Number;
    if (Text.startsWith(u'-') || Text.startsWith(u'+')) {
        Number.Negative = Text.front() == u'-';
        Text = Text.mid(1);
    }
    const qsizetype Dot = Text.indexOf(u'.');
    Number.Whole = (Dot < 0 ? Text : Text.left(Dot)).toString();
    while (Number.Whole.startsWith(u'0'))
        Number.Whole.remove(0, 1);
    Number.Fraction = Dot < 0 ? QString() : Text.mid(Dot + 1).toString();
    while (Number.Fraction.endsWith(u'0'))
        Number.Fraction.chop(1);
    if (Number.IsZero())
        Number.Negative = false;
    return Number;
}

// The gain in tenths of a dB, rounded half away from zero; nullopt beyond
// +-12 dB.
std::optional<int> TenthsOf(const TDecimal& Gain) {
    const TDecimalGain Taken = TenthsOfDecimal(Gain.Text().toStdString());
    if (Taken.Result != EDecimalGain::Taken)
        return std::nullopt;
    return Taken.Tenths;
}

QString GainText(int Tenths) {
    // The sign is written apart from the digits because integer division loses it for small cuts:
    // -5 / 10 is 0, yet -5 tenths has to read "-0.5".
    const int Magnitude = Tenths < 0 ? -Tenths : Tenths;
    return QStringLiteral("%1%2.%3")
        .arg(Tenths < 0 ? QStringLiteral("-") : QString())
        .arg(Magnitude / 10)
        .arg(Magnitude % 10);
}

// The system's reason ("No such file or directory") as the end of a
// sentence; a word in capitals ("NFS") stays as it is.
QString AsContinuation(QString Reason) {
    if (Reason.size() > 1 && Reason[0].isUpper() && Reason[1].isLower())
        Reason[0] = Reason[0].toLower();
    return Reason;
}

int BandHz(std::size_t Band) {
    return static_cast<int>(BandFrequencies[Band]);
}

// Within this of the band's Q is the band's Q: 1.414 and 1.4142 are the
// square root of two, which one octave is too.
constexpr double QTolerance = 0.01 + 1e-9;

using TFault = QString;

// The peak's Q as the file gave it, and how it put it, for a message.
TResult<std::pair<double, QString>, TFault> PeakQ(const TFilterWords& Filter) {
    if (Filter.Q)
        return std::pair{
            Filter.Q->Value,
            TPresetFileText::tr("the Q is %1").arg(QuotedLine(ToDecimal(Filter.Q->Text).Text()))};
    const std::pair<const std::optional<TWrittenNumber>*, const char*> Widths[] = {
        {&Filter.Octaves, "BW Oct"}, {&Filter.Sixtieths, "BW/60"}};
    for (const auto& [Width, Name] : Widths) {
        if (!*Width)
            continue;
        const QString Written = QuotedLine(ToDecimal((*Width)->Text).Text());
        const double Octaves = (*Width)->Value / (Width == &Filter.Octaves ? 1.0 : 60.0);
        if (!(Octaves > 0.0))
            return TPresetFileText::tr("%1 %2 is no bandwidth")
                .arg(QLatin1StringView(Name), Written);
        const double Q = OctavesToQ(Octaves);
        return std::pair{Q, TPresetFileText::tr("%1 %2 is Q %3")
                                .arg(QLatin1StringView(Name), Written)
                                .arg(Q, 0, 'f', 3)};
    }
    if (Filter.Slope || Filter.DecayMs)
        return Filter.Slope
                   ? TPresetFileText::tr("a peak has a Q or a bandwidth, not a slope")
                   : TPresetFileText::tr("a peak has a Q or a bandwidth, not a decay time");
    return TPresetFileText::tr("the Q is missing");
}

bool IsType(const TFilterWords& Filter, std::initializer_list<const char*> Types) {
    for (const char* Type : Types)
        if (Filter.Type.compare(QLatin1StringView(Type), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A shelf of 0 dB plays as nothing, whatever its frequency and width.
bool IsFlatShelf(const TFilterWords& Filter) {
    return IsType(Filter, {"LS", "LSC", "HS", "HSC"}) && Filter.Gain &&
           ToDecimal(Filter.Gain->Text).IsZero() && !Filter.DecayMs;
}

// One PK filter: the band it sets and the gain, or what is wrong with it.
struct TPeakFilter {
    std::size_t Band = 0;
    int Tenths = 0;
};
using TFilterResult = TResult<std::optional<TPeakFilter>, TFault>; // a band, none when skipped

TFilterResult JudgePeak(const TFilterWords& Filter) {
    if (!Filter.Fc)
        return TPresetFileText::tr("the frequency is missing");
    if (!Filter.Gain)
        return TPresetFileText::tr("the gain is missing");
    const TDecimal Frequency = ToDecimal(Filter.Fc->Text);
    const TDecimal Gain = ToDecimal(Filter.Gain->Text);
    const auto Width = PeakQ(Filter);
    if (!Width)
        return Width.Error();
    // Flat wherever it sits: it changes nothing the board plays.
    if (Gain.IsZero())
        return TFilterResult(std::nullopt);

    TPeakFilter Peak;
    while (Peak.Band < BandFrequencies.size() &&
           !Frequency.Equals(QString::number(BandHz(Peak.Band))))
        ++Peak.Band;
    if (Peak.Band == BandFrequencies.size())
        return TPresetFileText::tr("there is no band at %1 Hz; the bands are at %2, %3 and %4 Hz")
            .arg(QuotedLine(Frequency.Text()))
            .arg(BandHz(0))
            .arg(BandHz(1))
            .arg(BandHz(2));
    const auto& [Q, Said] = Width.Value();
    if (std::abs(Q - EqualizerQ) > QTolerance)
        return TPresetFileText::tr("%1, but every band has Q %2").arg(Said, BandQ);
    const auto Tenths = TenthsOf(Gain);
    if (!Tenths)
        return TPresetFileText::tr("the gain %1 dB is outside -%2 to +%2 dB")
            .arg(QuotedLine(Gain.Text()))
            .arg(MaxGainDb);
    Peak.Tenths = *Tenths;
    return TFilterResult(Peak);
}

TFilterResult JudgeFilter(const TFilterWords& Filter) {
    if (!Filter.On || Filter.Type.compare(QLatin1StringView("None"), Qt::CaseInsensitive) == 0 ||
        IsFlatShelf(Filter))
        return TFilterResult(std::nullopt);
    if (!IsType(Filter, {"PK"}))
        return TPresetFileText::tr(
                   "the filter type is %1, but the board has only peaking (PK) filters")
            .arg(QuotedLine(Filter.Type));
    return JudgePeak(Filter);
}

// Exactly the board's bands: peaking filters at its frequencies and Q, no
// preamp, one channel.
class TBoardBandsJudge {
public:
    // False once the file is refused.
    bool Take(const TFilterLine& Line) {
        switch (Line.Kind) {
        case ELineKind::Filter:
            return TakeFilter(Line.Number, Line.Filter);
        case ELineKind::Preamp:
            if (!ToDecimal(Line.Db.Text).IsZero())
                return Refuse(Line.Number,
                              TPresetFileText::tr("there is a preamp other than 0 dB, but "
                                                  "the board has none"));
            return true;
        case ELineKind::Channel:
            return TakeChannel(Line.Number, Line.Name);
        case ELineKind::Graphic:
            return Refuse(Line.Number,
                          TPresetFileText::tr("a graphic curve is not one of the board's bands"));
        case ELineKind::Include:
            return Refuse(Line.Number, TPresetFileText::tr(
                                           "a preset of the board's bands includes no other file"));
        }
        return true;
    }

    TPresetRead Result() const {
        if (!FError.Reason.isEmpty())
            return FError;
        if (!FAnyFilter)
            return TPresetError{0, TPresetFileText::tr("the file holds no filter line"), {}};
        return FGains;
    }

private:
    // Every channel, or the one channel of a file that names only it: a
    // second one is a tuning the board cannot play as well.
    bool TakeChannel(int Number, const QString& Names) {
        if (Names.compare(QLatin1StringView("all"), Qt::CaseInsensitive) == 0)
            return true;
        if (FChannel.isEmpty())
            FChannel = Names;
        if (Names == FChannel)
            return true;
        return Refuse(Number,
                      TPresetFileText::tr("there is a second channel, %1, after %2, but the board "
                                          "plays one")
                          .arg(QuotedLine(Names), QuotedLine(FChannel)));
    }

    bool TakeFilter(int Number, const TFilterWords& Words) {
        FAnyFilter = true;
        const TFilterResult Filter = JudgeFilter(Words);
        if (!Filter)
            return Refuse(Number, Filter.Error());
        const std::optional<TPeakFilter>& Peak = Filter.Value();
        if (!Peak)
            return true;
        int& First = FBandLine[Peak->Band];
        if (First != 0)
            return Refuse(Number, TPresetFileText::tr(
                                      "there is a second filter at %1 Hz; the first is on line %2")
                                      .arg(BandHz(Peak->Band))
                                      .arg(First));
        First = Number;
        FGains[Peak->Band] = Peak->Tenths;
        return true;
    }

    bool Refuse(int Number, const QString& Reason) {
        FError = {Number, Reason, {}};
        return false;
    }

    TPresetGains FGains{};
    std::array<int, 3> FBandLine{}; // the line of each band's filter, 0 for none
    QString FChannel;               // the one channel the file names, if any
    bool FAnyFilter = false;
    TPresetError FError; // the first refusal; none yet while its reason is empty
};

} // namespace

QString TPresetError::Text() const {
    if (Line == 0)
        return Within.isEmpty() ? Reason : TPresetFileText::tr("in %1, %2").arg(Within, Reason);
    const QString Where = Within.isEmpty()
                              ? TPresetFileText::tr("on line %1").arg(Line)
                              : TPresetFileText::tr("on line %1 of %2").arg(Line).arg(Within);
    if (Quote.isEmpty())
        return TPresetFileText::tr("%1, %2").arg(Where, Reason);
    return TPresetFileText::tr("%1 (\"%2\"), %3").arg(Where, QuotedLine(Quote), Reason);
}

QString PresetNotLoadedText(const QString& Path, const TPresetError& Error) {
    return TPresetFileText::tr("The preset %1 was not loaded: %2")
        .arg(ShownPath(Path), Error.Text());
}

// Bands at 0 dB get their line too: gains of {60, 0, -5} are written as 6.0, 0.0 and -0.5 dB, and
// ParsePreset gives the same three back. The gains have to be within -120 to 120 already.
QByteArray FormatPreset(const TPresetGains& Gains) {
    QString Text = QStringLiteral("# Tonvale preset\n");
    for (std::size_t Band = 0; Band < Gains.size(); ++Band)
        Text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\n")
                    .arg(Band + 1)
                    .arg(BandHz(Band))
                    .arg(GainText(Gains[Band]), BandQ);
    return Text.toUtf8();
}

TPresetRead JudgeBoardBands(const TFilterText& Text) {
    if (!Text.Error.Reason.isEmpty())
        return Text.Error;
    if (Text.Json)
        return TPresetError{
            0, TPresetFileText::tr("the file is a JSON document, not filter lines"), {}};
    TBoardBandsJudge Judge;
    for (const TFilterLine& Line : Text.Lines)
        if (!Judge.Take(Line))
            break;
    return Judge.Result();
}

TPresetRead ParsePreset(QByteArrayView Bytes) {
    return JudgeBoardBands(ReadFilterBytes(Bytes));
}

TResult<QByteArray, TPresetError> ReadPresetBytes(const QString& Path) {
    const TFileRead File = ReadRegularFile(Path, MaxPresetSize);
    const auto Refused = [](const QString& Reason) { return TPresetError{0, Reason, {}}; };
    switch (File.Fault) {
    case EReadFault::None:
        return File.Bytes;
    case EReadFault::Folder:
        return Refused(TPresetFileText::tr("this is a folder, not a file"));
    case EReadFault::NotRegular:
        return Refused(TPresetFileText::tr("this is not a regular file"));
    case EReadFault::TooLarge:
        return Refused(TPresetFileText::tr("the file is larger than %1 KiB, more than any preset")
                           .arg(MaxPresetSize / 1024));
    case EReadFault::System:
        break;
    }
    return Refused(AsContinuation(File.Reason));
}

TPresetRead ReadPresetFile(const QString& Path) {
    const auto Bytes = ReadPresetBytes(Path);
    if (!Bytes)
        return Bytes.Error();
    return ParsePreset(Bytes.Value());
}

TSaveResult WritePresetFile(const QString& Path, const TPresetGains& Gains) {
    return SaveFileAtomically(Path, FormatPreset(Gains));
}

} // namespace tonvale
