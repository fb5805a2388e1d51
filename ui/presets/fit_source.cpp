#include "ui/presets/fit_source.h"

#include "device/result.h"
#include "ui/presets/filter_lines.h"
#include "ui/presets/preset_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tonvale {
namespace {

struct TFitSourceText {
    Q_DECLARE_TR_FUNCTIONS(FitSource)
};

constexpr double NyquistHz = 24000.0;
constexpr double MinSourceHz = 1.0;
constexpr double MaxSourceGainDb = 60.0;
constexpr double MinSourceQ = 0.02;
constexpr double MaxSourceQ = 200.0;
// A shelf's slope of 12 dB per octave is the cookbook's S 1.
constexpr double ShelfDbPerOctave = 12.0;

using TFault = QString; // what is wrong with a line or a value

// The filters that peaks and shelves cannot stand for, by the names the
// tools give them, with the article a message needs.
std::optional<QString> UnfittableKind(const QString& Type) {
    static const std::pair<const char*, const char*> Kinds[] = {
        {"LP", QT_TRANSLATE_NOOP("FitSource", "a low-pass")},
        {"LPQ", QT_TRANSLATE_NOOP("FitSource", "a low-pass")},
        {"LP1", QT_TRANSLATE_NOOP("FitSource", "a low-pass")},
        {"HP", QT_TRANSLATE_NOOP("FitSource", "a high-pass")},
        {"HPQ", QT_TRANSLATE_NOOP("FitSource", "a high-pass")},
        {"HP1", QT_TRANSLATE_NOOP("FitSource", "a high-pass")},
        {"BP", QT_TRANSLATE_NOOP("FitSource", "a band-pass")},
        {"NO", QT_TRANSLATE_NOOP("FitSource", "a notch")},
        {"AP", QT_TRANSLATE_NOOP("FitSource", "an all-pass")},
        {"Lo-pass", QT_TRANSLATE_NOOP("FitSource", "a low-pass")},
        {"lowpass", QT_TRANSLATE_NOOP("FitSource", "a low-pass")},
        {"Hi-pass", QT_TRANSLATE_NOOP("FitSource", "a high-pass")},
        {"highpass", QT_TRANSLATE_NOOP("FitSource", "a high-pass")},
        {"Bandpass", QT_TRANSLATE_NOOP("FitSource", "a band-pass")},
        {"Notch", QT_TRANSLATE_NOOP("FitSource", "a notch")},
        {"Allpass", QT_TRANSLATE_NOOP("FitSource", "an all-pass")},
        {"All-pass", QT_TRANSLATE_NOOP("FitSource", "an all-pass")}};
    for (const auto& [Name, Kind] : Kinds)
        if (Type.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0)
            return TFitSourceText::tr(Kind);
    return std::nullopt;
}

std::optional<ESourceKind> FittableKind(const QString& Type) {
    static const std::pair<const char*, ESourceKind> Kinds[] = {
        {"PK", ESourceKind::Peaking},          {"PEQ", ESourceKind::Peaking},
        {"Modal", ESourceKind::Peaking},       {"Bell", ESourceKind::Peaking},
        {"peaking", ESourceKind::Peaking},     {"LS", ESourceKind::LowShelf},
        {"LSC", ESourceKind::LowShelf},        {"Lo-shelf", ESourceKind::LowShelf},
        {"lowshelf", ESourceKind::LowShelf},   {"Low-shelf", ESourceKind::LowShelf},
        {"HS", ESourceKind::HighShelf},        {"HSC", ESourceKind::HighShelf},
        {"Hi-shelf", ESourceKind::HighShelf},  {"highshelf", ESourceKind::HighShelf},
        {"High-shelf", ESourceKind::HighShelf}};
    for (const auto& [Name, Kind] : Kinds)
        if (Type.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0)
            return Kind;
    return std::nullopt;
}

QString CannotFit(const QString& Type, const QString& Kind) {
    return TFitSourceText::tr("%1 filter (%2) cannot be made of the three peaking bands")
        .arg(Kind, Type);
}

TResult<double, TFault> ToNumber(const QString& Text, const QString& What) {
    const QString Given = QuotedLine(Text);
    if (Text.contains(u','))
        return TFitSourceText::tr("%1 \"%2\" has a decimal comma; write %3")
            .arg(What, Given, QString(Given).replace(u',', u'.'));
    bool Ok = false;
    const double Value = QLocale::c().toDouble(Text, &Ok);
    if (!Ok || !std::isfinite(Value))
        return TFitSourceText::tr("%1 \"%2\" is not a number").arg(What, Given);
    return Value;
}

QString Number(double Value) {
    return QString::number(Value, 'g', 6);
}

// Frequency, gain and Q held to what a filter at 48 kHz can be: beyond
// them the curve is nothing a tool plays, or not a number at all. Width:
// how the file gave the Q, when not as a Q.
TResult<void, TFault> WithinRange(const TSourceFilter& Filter, const QString& Width = {}) {
    if (!(Filter.FreqHz >= MinSourceHz && Filter.FreqHz < NyquistHz))
        return TFitSourceText::tr("the frequency %1 Hz is not between %2 and %3 Hz")
            .arg(Number(Filter.FreqHz))
            .arg(MinSourceHz)
            .arg(NyquistHz);
    if (!(std::abs(Filter.GainDb) <= MaxSourceGainDb))
        return TFitSourceText::tr("the gain %1 dB is beyond +-60 dB").arg(Number(Filter.GainDb));
    if (!(Filter.Q >= MinSourceQ && Filter.Q <= MaxSourceQ))
        return (Width.isEmpty()
                    ? TFitSourceText::tr("the Q %1 is not between %2 and %3")
                    : TFitSourceText::tr("%1 gives Q %2, which is not between %3 and %4")
                          .arg(Width))
            .arg(Number(Filter.Q))
            .arg(MinSourceQ)
            .arg(MaxSourceQ);
    return {};
}

// A shelf's slope S as its Q: above 0, and at most as steep as a shelf of
// its gain can be (where the cookbook's Q stops being a number).
TResult<double, TFault> ShelfQ(double Slope, double GainDb, const QString& Said) {
    if (!(Slope > 0.0))
        return TFitSourceText::tr("%1 is no slope; a shelf's slope is above 0").arg(Said);
    const double A = std::pow(10.0, GainDb / 40.0);
    const double Sum = A + 1.0 / A;
    if (Sum > 2.0 && !(Sum * (1.0 / Slope - 1.0) + 2.0 > 0.0))
        return TFitSourceText::tr("%1 is steeper than a shelf of %2 dB can be (below S %3)")
            .arg(Said, Number(GainDb), Number(Sum / (Sum - 2.0)));
    return ShelfSlopeToQ(Slope, GainDb);
}

// A mode whose sound dies away 60 dB in T seconds is a resonance of
// bandwidth 3 ln(10) / (pi T) Hz.
double DecayToQ(double FreqHz, double DecayMs) {
    return std::numbers::pi * FreqHz * (DecayMs / 1000.0) / (3.0 * std::log(10.0));
}

QString Said(const char* Name, const TWrittenNumber& Number) {
    return QStringLiteral("%1 %2").arg(QLatin1StringView(Name), QuotedLine(Number.Text));
}

// A width as its Q, and how the file put it when it was not a Q.
struct TWidthQ {
    double Q = 0.0;
    QString Said; // "BW Oct 12", "S 3", "T60 300 ms"; empty for a Q
};

// The Q of a filter as the tools mean its width.
TResult<TWidthQ, TFault> WidthToQ(const TFilterWords& Words, ESourceKind Kind, double FreqHz,
                                  double GainDb) {
    const bool Shelf = Kind != ESourceKind::Peaking;
    if (Words.Q)
        return TWidthQ{Words.Q->Value, {}};
    if (Words.Octaves || Words.Sixtieths) {
        const TWrittenNumber& Width = Words.Octaves ? *Words.Octaves : *Words.Sixtieths;
        const QString Text = Said(Words.Octaves ? "BW Oct" : "BW/60", Width);
        const double Octaves = Width.Value / (Words.Octaves ? 1.0 : 60.0);
        if (!(Octaves > 0.0))
            return TFitSourceText::tr("%1 is no bandwidth; a bandwidth is above 0").arg(Text);
        return TWidthQ{OctavesToQ(Octaves), Text};
    }
    if (Words.DecayMs) {
        const QString Text = Said("T60", *Words.DecayMs) + QStringLiteral(" ms");
        if (Shelf)
            return TFitSourceText::tr("a shelf has a Q or a slope, not a decay time");
        if (!(Words.DecayMs->Value > 0.0))
            return TFitSourceText::tr("%1 is no decay time; it is above 0").arg(Text);
        return TWidthQ{DecayToQ(FreqHz, Words.DecayMs->Value), Text};
    }
    if (Words.Slope && Words.TypeSlopeDb)
        return TFitSourceText::tr("the slope is given twice, in the type and as S");
    std::optional<double> Slope;
    QString Text;
    if (Words.Slope) {
        if (!Shelf)
            return TFitSourceText::tr("a peak has a Q or a bandwidth, not a slope");
        Slope = Words.Slope->Value;
        Text = Said("S", *Words.Slope);
    } else if (Words.TypeSlopeDb) {
        Slope = *Words.TypeSlopeDb / ShelfDbPerOctave;
        Text = TFitSourceText::tr("the slope of %1 dB per octave").arg(Number(*Words.TypeSlopeDb));
    } else if (Shelf) {
        return TWidthQ{ShelfSlopeToQ(1.0, GainDb), {}};
    } else {
        return TFitSourceText::tr(
            "the Q is missing (a peak needs Q, BW Oct, BW/60 or, for a mode, T60)");
    }
    const auto Q = ShelfQ(*Slope, GainDb, Text);
    if (!Q)
        return Q.Error();
    return TWidthQ{Q.Value(), Text};
}

// "ON PK Fc 47.5 Hz Gain -8.6 dB Q 4.1" and its kin: nothing for a filter
// that is off or of type None.
using TFilterRead = TResult<std::optional<TSourceFilter>, TFault>;

TFilterRead JudgeFilter(const TFilterWords& Words) {
    if (!Words.On || Words.Type.compare(QLatin1StringView("None"), Qt::CaseInsensitive) == 0)
        return TFilterRead(std::nullopt);
    if (const auto Kind = UnfittableKind(Words.Type))
        return CannotFit(Words.Type, *Kind);
    const auto Kind = FittableKind(Words.Type);
    if (!Kind)
        return TFitSourceText::tr("the filter type is %1, but the fit takes only PK (or Modal), "
                                  "LS/LSC and HS/HSC")
            .arg(QuotedLine(Words.Type));
    if (Words.TypeSlopeDb && *Kind == ESourceKind::Peaking)
        return TFitSourceText::tr("a peak has no slope in dB per octave");
    if (!Words.Fc || !Words.Gain)
        return Words.Fc ? TFitSourceText::tr("the gain is missing")
                        : TFitSourceText::tr("the frequency is missing");
    TSourceFilter Filter{*Kind, Words.Fc->Value, Words.Gain->Value, 0.0};
    const auto Width = WidthToQ(Words, *Kind, Filter.FreqHz, Filter.GainDb);
    if (!Width)
        return Width.Error();
    Filter.Q = Width.Value().Q;
    if (const auto Held = WithinRange(Filter, Width.Value().Said); !Held)
        return Held.Error();
    return TFilterRead(Filter);
}

TResult<std::vector<TCurvePoint>, TFault> JudgeGraphic(const std::vector<TWrittenNumber>& Pairs) {
    std::vector<TCurvePoint> Points;
    for (std::size_t I = 0; I + 1 < Pairs.size(); I += 2) {
        const TCurvePoint Point{Pairs[I].Value, Pairs[I + 1].Value};
        if (!(Point.FreqHz > 0.0) || (!Points.empty() && Point.FreqHz <= Points.back().FreqHz))
            return TFitSourceText::tr("the frequency %1 Hz does not come after the one before it")
                .arg(Number(Point.FreqHz));
        if (!(std::abs(Point.GainDb) <= MaxSourceGainDb))
            return TFitSourceText::tr("the gain %1 dB is beyond +-60 dB").arg(Number(Point.GainDb));
        Points.push_back(Point);
    }
    if (Points.empty())
        return TFitSourceText::tr("the curve has no points");
    return Points;
}

QString PreampLeftOut(double Db) {
    return TFitSourceText::tr("the preamp of %1 dB (the board has none)").arg(Number(Db));
}

// Where an included file's lines are read: the folder they may come from,
// how deep the includes go, and how a message names the place.
struct TIncludeContext {
    QString Folder; // the folder of the file the lines are in; empty for no file
    int Depth = 0;  // 0 for the file itself
    QString Within; // "room.txt, included on line 2", for a message
};

constexpr int MaxIncludeDepth = 2;

struct TIncludedFile {
    QString Path;
};

// The path an Include: line names, inside Folder, or why it is not taken. A
// link in the part it names could lead out of the folder, so none is
// followed; ReadPresetBytes then walks the whole path as for any file.
TResult<TIncludedFile, TFault> IncludedPath(const QString& Folder, const QString& Name) {
    if (Name.isEmpty())
        return TFitSourceText::tr("the Include: line names no file");
    const QString Quoted = QuotedLine(Name);
    const QStringList Parts = QString(Name).replace(u'\\', u'/').split(u'/');
    const bool Outside = QDir::isAbsolutePath(Name) || Name.startsWith(u'/') ||
                         Name.startsWith(u'\\') || Name.contains(u':') ||
                         Parts.contains(QStringLiteral("..")) || Parts.contains(QString());
    if (Outside)
        return TFitSourceText::tr("the included file \"%1\" is not inside the folder of the file "
                                  "that includes it")
            .arg(Quoted);
    QString Path = Folder;
    for (const QString& Part : Parts) {
        Path += u'/' + Part;
        if (const QFileInfo Info(Path); Info.isSymLink() || Info.isJunction())
            return TFitSourceText::tr("the included file \"%1\" is reached through a link, which "
                                      "the fit does not follow")
                .arg(Quoted);
    }
    return TIncludedFile{Path};
}

// The fit's source from filter lines: filters, a curve, a preamp, channel
// blocks and the files they include, line by line.
class TFitSourceJudge {
public:
    // False once the file is refused.
    bool Take(const TFilterLine& Line, const TIncludeContext& Place) {
        if (Line.Kind == ELineKind::Channel)
            return TakeChannel(Line.Name);
        if (Line.Kind == ELineKind::Filter || Line.Kind == ELineKind::Graphic)
            FAnyFilter = true;
        if (!FUsed)
            return true;
        switch (Line.Kind) {
        case ELineKind::Filter: {
            const TFilterRead Filter = JudgeFilter(Line.Filter);
            if (!Filter)
                return Refuse(Line, Place, Filter.Error());
            if (Filter.Value())
                FSource.Filters.push_back(*Filter.Value());
            return true;
        }
        case ELineKind::Preamp:
            FSource.PreampDb += Line.Db.Value;
            return true;
        case ELineKind::Graphic:
            return TakeGraphic(Line, Place);
        case ELineKind::Include:
            return TakeInclude(Line, Place);
        case ELineKind::Channel:
            break;
        }
        return true;
    }

    bool TakeAll(const TFilterText& Text, const TIncludeContext& Place) {
        if (!Text.Error.Reason.isEmpty()) {
            FError = Text.Error;
            FError.Within = Place.Within;
            return false;
        }
        if (Text.Json)
            return Refuse(Place, TFitSourceText::tr("a JSON document cannot be included"));
        for (const TFilterLine& Line : Text.Lines)
            if (!Take(Line, Place))
                return false;
        return true;
    }

    TFitSourceRead Result() {
        if (!FError.Reason.isEmpty())
            return FError;
        if (!FAnyFilter)
            return TPresetError{0, TFitSourceText::tr("the file holds no filter line"), {}};
        if (FSource.PreampDb != 0.0)
            FSource.LeftOut.prepend(PreampLeftOut(FSource.PreampDb));
        return std::move(FSource);
    }

private:
    bool TakeGraphic(const TFilterLine& Line, const TIncludeContext& Place) {
        if (!FSource.Points.empty())
            return Refuse(Line, Place, TFitSourceText::tr("there is a second graphic curve"),
                          false);
        auto Points = JudgeGraphic(Line.Pairs);
        if (!Points)
            return Refuse(Line, Place, Points.Error());
        FSource.Points = std::move(Points.Value());
        return true;
    }

    bool TakeInclude(const TFilterLine& Line, const TIncludeContext& Place) {
        if (Place.Folder.isEmpty())
            return Refuse(Line, Place,
                          TFitSourceText::tr("an included file is read only from a file"));
        if (Place.Depth >= MaxIncludeDepth)
            return Refuse(
                Line, Place,
                TFitSourceText::tr("the includes go deeper than %1 levels").arg(MaxIncludeDepth));
        const auto Path = IncludedPath(Place.Folder, Line.Name);
        if (!Path)
            return Refuse(Line, Place, Path.Error());
        const QString File = Path.Value().Path;
        const TIncludeContext Inner{FolderOf(File), Place.Depth + 1,
                                    Place.Within.isEmpty()
                                        ? TFitSourceText::tr("%1, included on line %2")
                                              .arg(QuotedLine(Line.Name))
                                              .arg(Line.Number)
                                        : TFitSourceText::tr("%1, included on line %2 of %3")
                                              .arg(QuotedLine(Line.Name))
                                              .arg(Line.Number)
                                              .arg(Place.Within)};
        const auto Bytes = ReadPresetBytes(File);
        if (!Bytes)
            return Refuse(Line, Place,
                          TFitSourceText::tr("the included file \"%1\" cannot be read: %2")
                              .arg(QuotedLine(Line.Name), Bytes.Error().Reason));
        return TakeAll(ReadFilterBytes(Bytes.Value()), Inner);
    }

    // The first channel named is the one used; "all" is every channel.
    bool TakeChannel(const QString& Names) {
        if (Names.compare(QLatin1StringView("all"), Qt::CaseInsensitive) == 0) {
            FUsed = true;
            return true;
        }
        if (FSource.Channel.isEmpty())
            FSource.Channel = Names;
        FUsed = Names == FSource.Channel;
        if (!FUsed && !FOtherChannels.contains(Names)) {
            FOtherChannels.insert(Names);
            FSource.LeftOut.append(TFitSourceText::tr("channel %1 (the fit uses channel %2)")
                                       .arg(QuotedLine(Names), QuotedLine(FSource.Channel)));
        }
        return true;
    }

    bool Refuse(const TIncludeContext& Place, const QString& Reason) {
        FError = {0, Reason, {}, Place.Within};
        return false;
    }
    // Quote: whether the reason needs the line beside it.
    bool Refuse(const TFilterLine& Line, const TIncludeContext& Place, const QString& Reason,
                bool Quote = true) {
        FError = {Line.Number, Reason, Quote ? Line.Text : QString(), Place.Within};
        return false;
    }

    TFitSource FSource;
    TPresetError FError;          // why the file is refused; no reason while it is not
    QSet<QString> FOtherChannels; // the channels listed as left out
    bool FUsed = true;            // the lines belong to the channel that is used
    bool FAnyFilter = false;
};

// --- JSON ------------------------------------------------------------------

TResult<double, TFault> JsonNumber(const QJsonValue& Value, const QString& What) {
    if (Value.isDouble())
        return Value.toDouble();
    if (Value.isString())
        return ToNumber(Value.toString().trimmed(), TFitSourceText::tr("the %1").arg(What));
    return TFitSourceText::tr("the %1 is missing or not a number").arg(What);
}

// The object that holds the bands: the first one, depth first, with "left"
// or "bands".
std::optional<QJsonObject> FindEqualizer(const QJsonValue& Node) {
    if (Node.isObject()) {
        const QJsonObject Object = Node.toObject();
        if (Object.contains(QLatin1StringView("left")) ||
            Object.contains(QLatin1StringView("bands")))
            return Object;
        for (const QJsonValue& Child : Object)
            if (auto Found = FindEqualizer(Child))
                return Found;
    } else if (Node.isArray()) {
        for (const QJsonValue& Child : Node.toArray())
            if (auto Found = FindEqualizer(Child))
                return Found;
    }
    return std::nullopt;
}

// "band0", "band1", ... in the order of their numbers, or an array.
QJsonArray BandsOf(const QJsonValue& Channel) {
    if (Channel.isArray())
        return Channel.toArray();
    const QJsonObject Object = Channel.toObject();
    QStringList Keys = Object.keys();
    std::sort(Keys.begin(), Keys.end(), [](const QString& A, const QString& B) {
        return A.mid(4).toInt() < B.mid(4).toInt();
    });
    QJsonArray Bands;
    for (const QString& Key : Keys)
        if (Key.startsWith(QLatin1StringView("band")))
            Bands.append(Object.value(Key));
    return Bands;
}

// A desktop equalizer's "slope": how many times the band runs in cascade
// ("x1" to "x4"), or why it is not one the fit can honour.
TResult<int, TFault> JsonSlope(const QJsonValue& Value) {
    if (Value.isUndefined())
        return 1;
    const QString Text =
        Value.isString() ? Value.toString().trimmed() : QString::number(Value.toDouble());
    static const QStringList Stages{QStringLiteral("x1"), QStringLiteral("x2"),
                                    QStringLiteral("x3"), QStringLiteral("x4")};
    const qsizetype Stage = Stages.indexOf(Text.toLower());
    if (Stage < 0)
        return TFitSourceText::tr(
                   "the slope \"%1\" is not x1, x2, x3 or x4 (the band run that many "
                   "times)")
            .arg(QuotedLine(Text));
    return int(Stage) + 1;
}

// A band, repeated as often as its slope runs it.
TResult<std::vector<TSourceFilter>, TFault> ReadJsonBand(const QJsonObject& Band) {
    const QString Type = Band.value(QLatin1StringView("type")).toString();
    if (Band.value(QLatin1StringView("mute")).toBool() ||
        Type.compare(QLatin1StringView("Off"), Qt::CaseInsensitive) == 0)
        return std::vector<TSourceFilter>{};
    if (const auto Kind = UnfittableKind(Type))
        return CannotFit(Type, *Kind);
    const auto Kind = FittableKind(Type);
    if (!Kind)
        return TFitSourceText::tr(
                   "the band type is \"%1\", but the fit takes only bells and shelves")
            .arg(QuotedLine(Type));
    TSourceFilter Filter{*Kind, 0.0, 0.0, 0.0};
    const std::pair<const char*, double*> Fields[] = {
        {"frequency", &Filter.FreqHz}, {"gain", &Filter.GainDb}, {"q", &Filter.Q}};
    for (const auto& [Name, Slot] : Fields) {
        const auto Value =
            JsonNumber(Band.value(QLatin1StringView(Name)), QString::fromLatin1(Name));
        if (!Value)
            return Value.Error();
        *Slot = Value.Value();
    }
    if (const auto Held = WithinRange(Filter); !Held)
        return Held.Error();
    const auto Stages = JsonSlope(Band.value(QLatin1StringView("slope")));
    if (!Stages)
        return Stages.Error();
    return std::vector<TSourceFilter>(std::size_t(Stages.Value()), Filter);
}

// A desktop equalizer's input and output gains, or a preamp, beside the
// bands or at the top of the document.
double JsonPreamp(const QJsonObject& Equalizer, const QJsonObject& Root) {
    double Db = 0.0;
    for (const char* Name : {"input-gain", "output-gain", "preamp"}) {
        const QLatin1StringView Key(Name);
        const auto Value =
            JsonNumber(Equalizer.contains(Key) ? Equalizer.value(Key) : Root.value(Key),
                       QString::fromLatin1(Name));
        if (Value)
            Db += Value.Value();
    }
    return Db;
}

TFitSourceRead ParseJson(const QString& Text) {
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(Text.toUtf8(), &Error);
    if (Document.isNull())
        return TPresetError{0,
                            TFitSourceText::tr("the JSON is not valid at byte %1 (%2)")
                                .arg(Error.offset)
                                .arg(Error.errorString()),
                            {}};
    const QJsonValue Root =
        Document.isObject() ? QJsonValue(Document.object()) : QJsonValue(Document.array());
    auto Equalizer = FindEqualizer(Root);
    // An array of bands and nothing around it.
    if (!Equalizer && Document.isArray() && !Document.array().isEmpty() &&
        Document.array().first().toObject().contains(QLatin1StringView("type")))
        Equalizer = QJsonObject{{QStringLiteral("bands"), Document.array()}};
    if (!Equalizer)
        return TPresetError{0, TFitSourceText::tr("the JSON holds no equalizer bands"), {}};
    TFitSource Source;
    const bool Split = Equalizer->contains(QLatin1StringView("left"));
    const QJsonValue Left = Equalizer->value(QLatin1StringView(Split ? "left" : "bands"));
    int Number = 0;
    for (const QJsonValue& Band : BandsOf(Left)) {
        ++Number;
        const auto Read = ReadJsonBand(Band.toObject());
        if (!Read)
            return TPresetError{
                0, TFitSourceText::tr("in band %1, %2").arg(Number).arg(Read.Error()), {}};
        const auto& Filters = Read.Value();
        Source.Filters.insert(Source.Filters.end(), Filters.begin(), Filters.end());
    }
    if (Number == 0)
        return TPresetError{0, TFitSourceText::tr("the JSON's equalizer has no bands"), {}};
    if (Split) {
        Source.Channel = QStringLiteral("left");
        const QJsonValue Right = Equalizer->value(QLatin1StringView("right"));
        if (!Right.isUndefined() && Right != Left)
            Source.LeftOut.append(TFitSourceText::tr("the right channel (the fit uses the left)"));
    }
    Source.PreampDb = JsonPreamp(*Equalizer, Document.object());
    if (Source.PreampDb != 0.0)
        Source.LeftOut.prepend(PreampLeftOut(Source.PreampDb));
    return Source;
}

} // namespace

TFitSourceRead JudgeFitSource(const TFilterText& Text, const QString& Folder) {
    if (Text.Error.Reason.isEmpty() && Text.Json)
        return ParseJson(*Text.Json);
    TFitSourceJudge Judge;
    Judge.TakeAll(Text, {Folder, 0, {}});
    return Judge.Result();
}

TFitSourceRead ParseFitSource(QByteArrayView Bytes) {
    return JudgeFitSource(ReadFilterBytes(Bytes), {});
}

TFitSourceRead ReadFitSourceFile(const QString& Path) {
    const auto Bytes = ReadPresetBytes(Path);
    if (!Bytes)
        return Bytes.Error();
    return JudgeFitSource(ReadFilterBytes(Bytes.Value()), FolderOf(Path));
}

QString FolderOf(const QString& Path) {
    return QFileInfo(Path).absolutePath();
}

std::vector<double> FitSourceDb(const TFitSource& Source) {
    const std::vector<double> Hz = FitFrequencies();
    std::vector<double> Db = SourceResponseDb(Source.Filters, Hz);
    if (!Source.Points.empty()) {
        const std::vector<double> Curve = GraphicResponseDb(Source.Points, Hz);
        for (std::size_t N = 0; N < Db.size(); ++N)
            Db[N] += Curve[N];
    }
    return Db;
}

} // namespace tonvale
