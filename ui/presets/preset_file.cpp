#include "ui/presets/preset_file.h"

#include "dsp/equalizer_numbers.h"
#include "dsp/gain_decimal.h"
#include "dsp/other_tool_curves.h"
#include "ui/files/user_files.h"
#include "ui/presets/preset_text.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <variant>

namespace tonvale {

namespace {

// The one Q of every band, as the files write it.
const QString BandQ = QString::number(EqualizerQ);

// A number as written, compared and rounded by its decimal digits, so that
// 300.00 is 300 and the halfway cases are decided exactly.
struct TDecimal {
    bool Negative = false;
    QString Whole;    // no leading zeros; empty for 0
    QString Fraction; // no trailing zeros

    bool IsZero() const { return Whole.isEmpty() && Fraction.isEmpty(); }
    // The value in its shortest form: "300", "0.7", "-2.5".
    QString Text() const {
        const QString Digits = Whole.isEmpty() ? QStringLiteral("0") : Whole;
        return (Negative ? QStringLiteral("-") : QString()) + Digits +
               (Fraction.isEmpty() ? QString() : QLatin1Char('.') + Fraction);
    }
    bool Equals(const QString& Value) const { return Text() == Value; }
};

bool AllDigits(QStringView Text) {
    for (const QChar C : Text)
        if (C < u'0' || C > u'9')
            return false;
    return true;
}

std::optional<TDecimal> ToDecimal(QStringView Text) {
    TDecimal Number;
    if (Text.startsWith(u'-') || Text.startsWith(u'+')) {
        Number.Negative = Text.front() == u'-';
        Text = Text.mid(1);
    }
    const qsizetype Dot = Text.indexOf(u'.');
    const QStringView Whole = Dot < 0 ? Text : Text.left(Dot);
    const QStringView Fraction = Dot < 0 ? QStringView() : Text.mid(Dot + 1);
    if (Whole.isEmpty() && Fraction.isEmpty())
        return std::nullopt;
    if (!AllDigits(Whole) || !AllDigits(Fraction))
        return std::nullopt;
    Number.Whole = Whole.toString();
    while (Number.Whole.startsWith(u'0'))
        Number.Whole.remove(0, 1);
    Number.Fraction = Fraction.toString();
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

// Walks one line: words compared without regard to case, numbers as the
// run of characters that may belong to one.
class TScanner {
public:
    explicit TScanner(QStringView Text) : FRest(Text) {}

    bool Word(QLatin1StringView Expected) {
        SkipSpace();
        if (!FRest.startsWith(Expected, Qt::CaseInsensitive))
            return false;
        const QStringView After = FRest.mid(Expected.size());
        if (!After.isEmpty() && After.front().isLetter())
            return false;
        FRest = After;
        return true;
    }

    QStringView Number() {
        SkipSpace();
        qsizetype End = 0;
        while (End < FRest.size() &&
               (FRest[End].isDigit() || FRest[End] == u'.' || FRest[End] == u',' ||
                FRest[End] == u'-' || FRest[End] == u'+'))
            ++End;
        const QStringView Taken = FRest.left(End);
        FRest = FRest.mid(End);
        return Taken;
    }

    // What comes next, as a message quotes it.
    QString Next() {
        SkipSpace();
        qsizetype End = 0;
        while (End < FRest.size() && !FRest[End].isSpace())
            ++End;
        return QuotedLine(FRest.left(End).toString());
    }

    bool AtEnd() {
        SkipSpace();
        return FRest.isEmpty();
    }

private:
    void SkipSpace() {
        while (!FRest.isEmpty() && FRest.front().isSpace())
            FRest = FRest.mid(1);
    }

    QStringView FRest;
};

using TNumber = std::variant<TDecimal, QString>; // the number, or what is wrong

TNumber ReadNumber(TScanner& Line, const QString& What) {
    const QStringView Text = Line.Number();
    if (Text.isEmpty()) {
        const QString Next = Line.Next();
        return Next.isEmpty() ? QStringLiteral("%1 is missing").arg(What)
                              : QStringLiteral("%1 \"%2\" is not a number").arg(What, Next);
    }
    const QString Given = QuotedLine(Text.toString());
    if (Text.contains(u',')) {
        QString Dotted = Given;
        Dotted.replace(u',', u'.');
        return QStringLiteral("%1 \"%2\" has a decimal comma; presets write %3")
            .arg(What, Given, Dotted);
    }
    if (const auto Number = ToDecimal(Text))
        return *Number;
    return QStringLiteral("%1 \"%2\" is not a number").arg(What, Given);
}

QString Expected(TScanner& Line, const QString& What) {
    const QString Next = Line.Next();
    return Next.isEmpty() ? QStringLiteral("%1 is missing at the end of the line").arg(What)
                          : QStringLiteral("expected %1, found \"%2\"").arg(What, Next);
}

// A peak's width as the tools write it: "Q 1.414", "BW Oct 1.0" or
// "BW/60 60", and how the file put it, for a message.
struct TBandWidth {
    double Q = 0.0;
    QString Text;
};
using TWidth = std::variant<TBandWidth, QString>; // the width, or what is wrong

// Within this of the band's Q is the band's Q: 1.414 and 1.4142 are the
// square root of two, which one octave is too.
constexpr double QTolerance = 0.01 + 1e-9;

TWidth ReadWidth(TScanner& Line) {
    double PerOctave = 0.0; // 0 for a Q
    QString Name = QStringLiteral("Q");
    if (Line.Word(QLatin1StringView("BW/60"))) {
        PerOctave = 60.0;
        Name = QStringLiteral("BW/60");
    } else if (Line.Word(QLatin1StringView("BW"))) {
        if (!Line.Word(QLatin1StringView("Oct")))
            return Expected(Line, QStringLiteral("Oct after BW"));
        PerOctave = 1.0;
        Name = QStringLiteral("BW Oct");
    } else if (!Line.Word(QLatin1StringView("Q"))) {
        return Expected(Line, QStringLiteral("Q"));
    }
    const TNumber Value = ReadNumber(Line, QStringLiteral("the ") + Name);
    if (const auto* Fault = std::get_if<QString>(&Value))
        return *Fault;
    const TDecimal& Number = std::get<TDecimal>(Value);
    const double Given = Number.Text().toDouble();
    const QString Written = QuotedLine(Number.Text());
    if (PerOctave == 0.0)
        return TBandWidth{Given, QStringLiteral("the Q is %1").arg(Written)};
    if (!(Given > 0.0))
        return QStringLiteral("%1 %2 is no bandwidth").arg(Name, Written);
    const double Q = OctavesToQ(Given / PerOctave);
    return TBandWidth{Q, QStringLiteral("%1 %2 is Q %3").arg(Name, Written).arg(Q, 0, 'f', 3)};
}

// "Fc 300 Hz Gain 6.0 dB", as every filter starts behind its type.
struct TFilterHead {
    TDecimal Fc;
    TDecimal Gain;
};
using THead = std::variant<TFilterHead, QString>; // the head, or what is wrong

THead ReadHead(TScanner& Line) {
    if (!Line.Word(QLatin1StringView("Fc")))
        return Expected(Line, QStringLiteral("Fc"));
    const TNumber Fc = ReadNumber(Line, QStringLiteral("the frequency"));
    if (const auto* Fault = std::get_if<QString>(&Fc))
        return *Fault;
    if (!Line.Word(QLatin1StringView("Hz")))
        return Expected(Line, QStringLiteral("Hz after the frequency"));
    if (!Line.Word(QLatin1StringView("Gain")))
        return Expected(Line, QStringLiteral("Gain"));
    const TNumber Gain = ReadNumber(Line, QStringLiteral("the gain"));
    if (const auto* Fault = std::get_if<QString>(&Gain))
        return *Fault;
    if (!Line.Word(QLatin1StringView("dB")))
        return Expected(Line, QStringLiteral("dB after the gain"));
    return TFilterHead{std::get<TDecimal>(Fc), std::get<TDecimal>(Gain)};
}

// A shelf of 0 dB plays as nothing, whatever its frequency, Q or slope.
bool IsFlatShelf(TScanner Line) {
    bool Shelf = false;
    for (const char* Type : {"LS", "LSC", "HS", "HSC"})
        Shelf = Shelf || Line.Word(QLatin1StringView(Type));
    if (!Shelf)
        return false;
    const THead Head = ReadHead(Line);
    const auto* Filter = std::get_if<TFilterHead>(&Head);
    if (Filter == nullptr || !Filter->Gain.IsZero())
        return false;
    if (Line.Word(QLatin1StringView("S")))
        return std::holds_alternative<TDecimal>(ReadNumber(Line, QStringLiteral("the slope"))) &&
               Line.AtEnd();
    return Line.AtEnd() || (std::holds_alternative<TBandWidth>(ReadWidth(Line)) && Line.AtEnd());
}

// One PK filter: the band it sets and the gain, or what is wrong with it.
struct TPeakFilter {
    std::size_t Band = 0;
    int Tenths = 0;
};
using TFilterResult = std::variant<std::monostate, TPeakFilter, QString>; // skipped, a band, fault

TFilterResult ReadPeakFilter(TScanner& Line) {
    const THead Head = ReadHead(Line);
    if (const auto* Fault = std::get_if<QString>(&Head))
        return *Fault;
    const auto& [Frequency, Gain] = std::get<TFilterHead>(Head);
    const TWidth Width = ReadWidth(Line);
    if (const auto* Fault = std::get_if<QString>(&Width))
        return *Fault;
    if (!Line.AtEnd())
        return QStringLiteral("there is an unexpected \"%1\" after the Q").arg(Line.Next());
    // Flat wherever it sits: it changes nothing the board plays.
    if (Gain.IsZero())
        return std::monostate{};

    TPeakFilter Filter;
    while (Filter.Band < BandFrequencies.size() &&
           !Frequency.Equals(QString::number(BandHz(Filter.Band))))
        ++Filter.Band;
    if (Filter.Band == BandFrequencies.size())
        return QStringLiteral("there is no band at %1 Hz; the bands are at %2, %3 and %4 Hz")
            .arg(QuotedLine(Frequency.Text()))
            .arg(BandHz(0))
            .arg(BandHz(1))
            .arg(BandHz(2));
    const TBandWidth& Given = std::get<TBandWidth>(Width);
    if (std::abs(Given.Q - EqualizerQ) > QTolerance)
        return QStringLiteral("%1, but every band has Q %2").arg(Given.Text, BandQ);
    const auto Tenths = TenthsOf(Gain);
    if (!Tenths)
        return QStringLiteral("the gain %1 dB is outside -%2 to +%2 dB")
            .arg(QuotedLine(Gain.Text()))
            .arg(MaxGainDb);
    Filter.Tenths = *Tenths;
    return Filter;
}

// A line that starts "Filter:" or "Filter 3:".
TFilterResult ReadFilter(QStringView Text) {
    TScanner Line(Text.mid(Text.indexOf(u':') + 1));
    if (Line.Word(QLatin1StringView("OFF")))
        return std::monostate{};
    if (!Line.Word(QLatin1StringView("ON")))
        return Expected(Line, QStringLiteral("ON or OFF"));
    if (Line.Word(QLatin1StringView("None")) || IsFlatShelf(Line))
        return std::monostate{};
    if (!Line.Word(QLatin1StringView("PK"))) {
        const QString Type = Line.Next();
        if (Type.isEmpty())
            return QStringLiteral("the filter type is missing");
        return QStringLiteral("the filter type is %1, but the board has only peaking (PK) filters")
            .arg(Type);
    }
    return ReadPeakFilter(Line);
}

// "Preamp: 0 dB"; nullopt when it is fine.
std::optional<QString> ReadPreamp(QStringView Text) {
    TScanner Line(Text.mid(Text.indexOf(u':') + 1));
    const TNumber Gain = ReadNumber(Line, QStringLiteral("the preamp"));
    if (const auto* Fault = std::get_if<QString>(&Gain))
        return *Fault;
    if (!Line.Word(QLatin1StringView("dB")))
        return Expected(Line, QStringLiteral("dB after the preamp"));
    if (!Line.AtEnd())
        return QStringLiteral("there is an unexpected \"%1\" after the preamp").arg(Line.Next());
    if (!std::get<TDecimal>(Gain).IsZero())
        return QStringLiteral("there is a preamp other than 0 dB, but the board has none");
    return std::nullopt;
}

class TPresetParser {
public:
    // False once the file is refused.
    bool Take(int Number, QString Text) {
        // A comment, on its own line or behind a filter, says nothing.
        if (const qsizetype Comment = Text.indexOf(u'#'); Comment >= 0)
            Text.truncate(Comment);
        Text = Text.trimmed();
        if (Text.isEmpty())
            return true;
        static const QRegularExpression FilterStart(QStringLiteral("^Filter\\s*\\d*\\s*:"),
                                                    QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression PreampStart(QStringLiteral("^Preamp\\s*:"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (FilterStart.match(Text).hasMatch())
            return TakeFilter(Number, Text);
        if (FHeader.Skips(Text))
            return true;
        static const QRegularExpression Ignored(QStringLiteral("^(Device|Stage)\\s*:"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (Ignored.match(Text).hasMatch())
            return true;
        static const QRegularExpression ChannelStart(QStringLiteral("^Channel\\s*:"),
                                                     QRegularExpression::CaseInsensitiveOption);
        if (ChannelStart.match(Text).hasMatch())
            return TakeChannel(Number, Text.mid(Text.indexOf(u':') + 1).trimmed());
        if (PreampStart.match(Text).hasMatch()) {
            if (const auto Fault = ReadPreamp(Text))
                return Refuse(Number, *Fault);
            return true;
        }
        return Refuse(Number, QStringLiteral("\"%1\" is not a filter line").arg(QuotedLine(Text)));
    }

    TPresetRead Result() {
        if (!FResult.Error.Reason.isEmpty())
            return FResult;
        if (!FAnyFilter) {
            FResult.Error = {0, QStringLiteral("the file holds no filter line"), {}};
            return FResult;
        }
        FResult.Gains = FGains;
        return FResult;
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
                      QStringLiteral("there is a second channel, %1, after %2, but the board "
                                     "plays one")
                          .arg(QuotedLine(Names), QuotedLine(FChannel)));
    }

    bool TakeFilter(int Number, const QString& Text) {
        FAnyFilter = true;
        FHeader.FilterCame();
        const TFilterResult Filter = ReadFilter(Text);
        if (const auto* Fault = std::get_if<QString>(&Filter))
            return Refuse(Number, *Fault);
        const auto* Peak = std::get_if<TPeakFilter>(&Filter);
        if (Peak == nullptr)
            return true;
        int& First = FBandLine[Peak->Band];
        if (First != 0)
            return Refuse(
                Number, QStringLiteral("there is a second filter at %1 Hz; the first is on line %2")
                            .arg(BandHz(Peak->Band))
                            .arg(First));
        First = Number;
        FGains[Peak->Band] = Peak->Tenths;
        return true;
    }

    bool Refuse(int Number, const QString& Reason) {
        FResult.Error = {Number, Reason, {}};
        return false;
    }

    TPresetGains FGains{};
    std::array<int, 3> FBandLine{}; // the line of each band's filter, 0 for none
    QString FChannel;               // the one channel the file names, if any
    bool FAnyFilter = false;
    TSettingsHeader FHeader;
    TPresetRead FResult;
};

} // namespace

QString TPresetError::Text() const {
    if (Line == 0)
        return Reason;
    const QString Where = QStringLiteral("on line %1").arg(Line);
    if (Quote.isEmpty())
        return Where + QStringLiteral(", ") + Reason;
    return QStringLiteral("%1 (\"%2\"), %3").arg(Where, QuotedLine(Quote), Reason);
}

QString PresetNotLoadedText(const QString& Path, const TPresetError& Error) {
    return QStringLiteral("The preset %1 was not loaded: %2")
        .arg(QDir::toNativeSeparators(Path), Error.Text());
}

QByteArray FormatPreset(const TPresetGains& Gains) {
    QString Text = QStringLiteral("# Tonvale preset\n");
    for (std::size_t Band = 0; Band < Gains.size(); ++Band)
        Text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\n")
                    .arg(Band + 1)
                    .arg(BandHz(Band))
                    .arg(GainText(Gains[Band]), BandQ);
    return Text.toUtf8();
}

TPresetRead ParsePreset(QByteArrayView Bytes) {
    const TPresetText Text = DecodePresetText(Bytes);
    if (!Text.Error.Reason.isEmpty())
        return {std::nullopt, Text.Error};
    TPresetParser Parser;
    for (qsizetype N = 0; N < Text.Lines.size(); ++N)
        if (!Parser.Take(int(N) + 1, Text.Lines[N]))
            break;
    return Parser.Result();
}

std::variant<QByteArray, TPresetError> ReadPresetBytes(const QString& Path) {
    const TFileRead File = ReadRegularFile(Path, MaxPresetSize);
    const auto Refused = [](const QString& Reason) { return TPresetError{0, Reason, {}}; };
    switch (File.Fault) {
    case EReadFault::None:
        return File.Bytes;
    case EReadFault::Folder:
        return Refused(QStringLiteral("this is a folder, not a file"));
    case EReadFault::NotRegular:
        return Refused(QStringLiteral("this is not a regular file"));
    case EReadFault::TooLarge:
        return Refused(QStringLiteral("the file is larger than %1 KiB, more than any preset")
                           .arg(MaxPresetSize / 1024));
    case EReadFault::System:
        break;
    }
    return Refused(AsContinuation(File.Reason));
}

TPresetRead ReadPresetFile(const QString& Path) {
    const auto Bytes = ReadPresetBytes(Path);
    if (const auto* Fault = std::get_if<TPresetError>(&Bytes))
        return {std::nullopt, *Fault};
    return ParsePreset(std::get<QByteArray>(Bytes));
}

std::optional<QString> WritePresetFile(const QString& Path, const TPresetGains& Gains) {
    return SaveFileAtomically(Path, FormatPreset(Gains));
}

} // namespace tonvale
