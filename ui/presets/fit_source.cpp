#include "ui/presets/fit_source.h"

#include "ui/presets/preset_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <variant>

namespace tonvale {

namespace {

constexpr double NyquistHz = 24000.0;
constexpr double MaxSourceGainDb = 60.0;

using TFault = QString; // what is wrong with a line or a value

// The filters that peaks and shelves cannot stand for, by the names the
// tools give them, with the article a message needs.
std::optional<QString> UnfittableKind(const QString& Type) {
    static const std::pair<const char*, const char*> Kinds[] = {
        {"LP", "a low-pass"},        {"LPQ", "a low-pass"},       {"LP1", "a low-pass"},
        {"HP", "a high-pass"},       {"HPQ", "a high-pass"},      {"HP1", "a high-pass"},
        {"BP", "a band-pass"},       {"NO", "a notch"},           {"AP", "an all-pass"},
        {"Lo-pass", "a low-pass"},   {"lowpass", "a low-pass"},   {"Hi-pass", "a high-pass"},
        {"highpass", "a high-pass"}, {"Bandpass", "a band-pass"}, {"Notch", "a notch"},
        {"Allpass", "an all-pass"},  {"All-pass", "an all-pass"}};
    for (const auto& [Name, Kind] : Kinds)
        if (Type.compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(Kind);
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
    return QStringLiteral("%1 filter (%2) cannot be made of the three peaking bands")
        .arg(Kind, Type);
}

std::variant<double, TFault> ToNumber(const QString& Text, const QString& What) {
    const QString Given = QuotedLine(Text);
    if (Text.contains(u','))
        return QStringLiteral("%1 \"%2\" has a decimal comma; write %3")
            .arg(What, Given, QString(Given).replace(u',', u'.'));
    bool Ok = false;
    const double Value = QLocale::c().toDouble(Text, &Ok);
    if (!Ok || !std::isfinite(Value))
        return QStringLiteral("%1 \"%2\" is not a number").arg(What, Given);
    return Value;
}

// Frequency, gain and Q held to what the cookbook designs take at 48 kHz.
std::optional<TFault> OutOfRange(const TSourceFilter& Filter) {
    if (!(Filter.FreqHz > 0.0 && Filter.FreqHz < NyquistHz))
        return QStringLiteral("the frequency %1 Hz is not between 0 and 24000 Hz")
            .arg(Filter.FreqHz);
    if (std::abs(Filter.GainDb) > MaxSourceGainDb)
        return QStringLiteral("the gain %1 dB is beyond +-60 dB").arg(Filter.GainDb);
    if (!(Filter.Q > 0.0) || !std::isfinite(Filter.Q))
        return QStringLiteral("the Q must be above 0");
    return std::nullopt;
}

struct TFilterFields {
    std::optional<double> Fc, Gain, Q, Octaves, Slope;
};

bool Is(const QString& Word, const char* Expected) {
    return Word.compare(QLatin1StringView(Expected), Qt::CaseInsensitive) == 0;
}

// "Fc 47.5 Hz Gain -8.6 dB Q 4.1", "BW Oct 1.5", "BW/60 40" or "S 1" behind
// the type: each key with its number, the unit of a frequency or a gain
// skipped.
std::variant<TFilterFields, TFault> ReadFields(const QStringList& Words) {
    TFilterFields Fields;
    for (qsizetype I = 2; I < Words.size();) {
        const QString Key = Words[I++];
        std::optional<double>* Slot = nullptr;
        double PerUnit = 1.0;
        const char* Unit = nullptr;
        const char* Name = "the bandwidth";
        if (Is(Key, "Fc")) {
            Slot = &Fields.Fc;
            Unit = "Hz";
            Name = "the frequency";
        } else if (Is(Key, "Gain")) {
            Slot = &Fields.Gain;
            Unit = "dB";
            Name = "the gain";
        } else if (Is(Key, "Q")) {
            Slot = &Fields.Q;
            Name = "the Q";
        } else if (Is(Key, "S")) {
            Slot = &Fields.Slope;
            Name = "the slope";
        } else if (Is(Key, "BW/60")) {
            Slot = &Fields.Octaves;
            PerUnit = 60.0;
        } else if (Is(Key, "BW") && I < Words.size() && Is(Words[I], "Oct")) {
            Slot = &Fields.Octaves;
            ++I;
        } else {
            return QStringLiteral("there is an unexpected \"%1\"").arg(QuotedLine(Key));
        }
        if (I >= Words.size())
            return QStringLiteral("a number is missing after %1").arg(Key);
        const auto Value = ToNumber(Words[I++], QString::fromLatin1(Name));
        if (const auto* Fault = std::get_if<TFault>(&Value))
            return *Fault;
        *Slot = std::get<double>(Value) / PerUnit;
        if (Unit != nullptr && I < Words.size() && Is(Words[I], Unit))
            ++I;
    }
    return Fields;
}

// "ON PK Fc 47.5 Hz Gain -8.6 dB Q 4.1" and its kin, after "Filter N:":
// nullopt for a filter that is off or of type None.
using TFilterRead = std::variant<std::monostate, TSourceFilter, TFault>;

TFilterRead ReadFilterWords(const QStringList& Words) {
    if (Words.isEmpty() || Words[0].compare(QLatin1StringView("OFF"), Qt::CaseInsensitive) == 0)
        return std::monostate{};
    if (Words[0].compare(QLatin1StringView("ON"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("expected ON or OFF, found \"%1\"").arg(QuotedLine(Words[0]));
    if (Words.size() < 2)
        return QStringLiteral("the filter type is missing");
    const QString& Type = Words[1];
    if (Type.compare(QLatin1StringView("None"), Qt::CaseInsensitive) == 0)
        return std::monostate{};
    if (const auto Kind = UnfittableKind(Type))
        return CannotFit(Type, *Kind);
    const auto Kind = FittableKind(Type);
    if (!Kind)
        return QStringLiteral("the filter type is %1, but the fit takes only PK, LS/LSC and HS/HSC")
            .arg(QuotedLine(Type));

    const auto Read = ReadFields(Words);
    if (const auto* Fault = std::get_if<TFault>(&Read))
        return *Fault;
    const TFilterFields& Fields = std::get<TFilterFields>(Read);
    if (!Fields.Fc || !Fields.Gain)
        return QStringLiteral("the %1 is missing")
            .arg(Fields.Fc ? QStringLiteral("gain") : QStringLiteral("frequency"));
    TSourceFilter Filter{*Kind, *Fields.Fc, *Fields.Gain, 0.0};
    if (Fields.Q)
        Filter.Q = *Fields.Q;
    else if (Fields.Octaves && *Fields.Octaves > 0.0)
        Filter.Q = OctavesToQ(*Fields.Octaves);
    else if (*Kind != ESourceKind::Peaking)
        Filter.Q = ShelfSlopeToQ(Fields.Slope.value_or(1.0), Filter.GainDb);
    else
        return QStringLiteral("the Q is missing");
    if (const auto Fault = OutOfRange(Filter))
        return *Fault;
    return Filter;
}
std::variant<std::vector<TCurvePoint>, TFault> ReadGraphic(const QString& Text) {
    std::vector<TCurvePoint> Points;
    for (const QString& Pair : Text.split(u';')) {
        const QStringList Numbers = Pair.split(u' ', Qt::SkipEmptyParts);
        if (Numbers.isEmpty())
            continue;
        if (Numbers.size() != 2)
            return QStringLiteral("\"%1\" is not a frequency and a gain").arg(QuotedLine(Pair));
        const auto Hz = ToNumber(Numbers[0], QStringLiteral("the frequency"));
        if (const auto* Fault = std::get_if<TFault>(&Hz))
            return *Fault;
        const auto Db = ToNumber(Numbers[1], QStringLiteral("the gain"));
        if (const auto* Fault = std::get_if<TFault>(&Db))
            return *Fault;
        const TCurvePoint Point{std::get<double>(Hz), std::get<double>(Db)};
        if (!(Point.FreqHz > 0.0) || (!Points.empty() && Point.FreqHz <= Points.back().FreqHz))
            return QStringLiteral("the frequency %1 Hz does not come after the one before it")
                .arg(Point.FreqHz);
        if (std::abs(Point.GainDb) > MaxSourceGainDb)
            return QStringLiteral("the gain %1 dB is beyond +-60 dB").arg(Point.GainDb);
        Points.push_back(Point);
    }
    if (Points.empty())
        return QStringLiteral("the curve has no points");
    return Points;
}

QString PreampLeftOut(double Db) {
    return QStringLiteral("the preamp of %1 dB (the board has none)").arg(Db);
}

// Filter lines, a curve, a preamp and channel blocks, line by line.
class TLineReader {
public:
    // False once the file is refused.
    bool Take(int Number, QString Line) {
        const qsizetype Comment = Line.indexOf(u'#');
        if (Comment >= 0)
            Line.truncate(Comment);
        Line = Line.trimmed();
        if (Line.isEmpty())
            return true;
        const qsizetype Colon = Line.indexOf(u':');
        const QString Key = Colon < 0 ? QString() : Line.left(Colon).trimmed().toLower();
        const QString Rest = Colon < 0 ? QString() : Line.mid(Colon + 1).trimmed();
        static const QRegularExpression FilterKey(QStringLiteral("^filter\\s*\\d*$"));
        if (FilterKey.match(Key).hasMatch()) {
            FHeader.FilterCame();
            FAnyFilter = true;
            return !FUsed || TakeFilter(Number, Line, Rest);
        }
        if (FHeader.Skips(Line))
            return true;
        if (Key == u"channel")
            return TakeChannel(Rest);
        if (Key == u"device" || Key == u"stage")
            return true;
        if (Key == u"preamp")
            return !FUsed || TakePreamp(Number, Line, Rest);
        if (Key == u"graphiceq") {
            FAnyFilter = true;
            return !FUsed || TakeGraphic(Number, Line, Rest);
        }
        return Refuse(Number, QStringLiteral("\"%1\" is not a filter line").arg(QuotedLine(Line)));
    }

    TFitSourceRead Result() {
        if (!FRead.Error.Reason.isEmpty())
            return FRead;
        if (!FAnyFilter)
            return {std::nullopt, {0, QStringLiteral("the file holds no filter line"), {}}};
        if (FSource.PreampDb != 0.0)
            FSource.LeftOut.prepend(PreampLeftOut(FSource.PreampDb));
        FRead.Source = std::move(FSource);
        return FRead;
    }

private:
    bool TakeFilter(int Number, const QString& Line, const QString& Rest) {
        const TFilterRead Filter = ReadFilterWords(Rest.split(u' ', Qt::SkipEmptyParts));
        if (const auto* Fault = std::get_if<TFault>(&Filter))
            return Refuse(Number, *Fault, Line);
        if (const auto* Taken = std::get_if<TSourceFilter>(&Filter))
            FSource.Filters.push_back(*Taken);
        return true;
    }

    bool TakePreamp(int Number, const QString& Line, const QString& Rest) {
        QStringList Words = Rest.split(u' ', Qt::SkipEmptyParts);
        if (Words.size() == 2 &&
            Words[1].compare(QLatin1StringView("dB"), Qt::CaseInsensitive) == 0)
            Words.removeLast();
        if (Words.size() != 1)
            return Refuse(Number, QStringLiteral("the preamp is not a gain in dB"), Line);
        const auto Db = ToNumber(Words[0], QStringLiteral("the preamp"));
        if (const auto* Fault = std::get_if<TFault>(&Db))
            return Refuse(Number, *Fault);
        FSource.PreampDb += std::get<double>(Db);
        return true;
    }

    bool TakeGraphic(int Number, const QString& Line, const QString& Rest) {
        if (!FSource.Points.empty())
            return Refuse(Number, QStringLiteral("there is a second graphic curve"));
        auto Points = ReadGraphic(Rest);
        if (const auto* Fault = std::get_if<TFault>(&Points))
            return Refuse(Number, *Fault, Line);
        FSource.Points = std::move(std::get<std::vector<TCurvePoint>>(Points));
        return true;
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
        const QString Other =
            QStringLiteral("channel %1 (the fit uses channel %2)").arg(Names, FSource.Channel);
        if (!FUsed && !FSource.LeftOut.contains(Other))
            FSource.LeftOut.append(Other);
        return true;
    }

    // Quote: the line, for a reason that needs to show it.
    bool Refuse(int Number, const QString& Reason, const QString& Quote = {}) {
        FRead.Error = {Number, Reason, Quote};
        return false;
    }

    TFitSource FSource;
    TFitSourceRead FRead;
    bool FUsed = true; // the lines belong to the channel that is used
    bool FAnyFilter = false;
    TSettingsHeader FHeader;
};

// --- JSON ------------------------------------------------------------------

std::variant<double, TFault> JsonNumber(const QJsonValue& Value, const QString& What) {
    if (Value.isDouble())
        return Value.toDouble();
    if (Value.isString())
        return ToNumber(Value.toString().trimmed(), QStringLiteral("the ") + What);
    return QStringLiteral("the %1 is missing or not a number").arg(What);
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

std::variant<std::monostate, TSourceFilter, TFault> ReadJsonBand(const QJsonObject& Band) {
    const QString Type = Band.value(QLatin1StringView("type")).toString();
    if (Band.value(QLatin1StringView("mute")).toBool() ||
        Type.compare(QLatin1StringView("Off"), Qt::CaseInsensitive) == 0)
        return std::monostate{};
    if (const auto Kind = UnfittableKind(Type))
        return CannotFit(Type, *Kind);
    const auto Kind = FittableKind(Type);
    if (!Kind)
        return QStringLiteral("the band type is \"%1\", but the fit takes only bells and shelves")
            .arg(QuotedLine(Type));
    TSourceFilter Filter{*Kind, 0.0, 0.0, 0.0};
    const std::pair<const char*, double*> Fields[] = {
        {"frequency", &Filter.FreqHz}, {"gain", &Filter.GainDb}, {"q", &Filter.Q}};
    for (const auto& [Name, Slot] : Fields) {
        const auto Value =
            JsonNumber(Band.value(QLatin1StringView(Name)), QString::fromLatin1(Name));
        if (const auto* Fault = std::get_if<TFault>(&Value))
            return *Fault;
        *Slot = std::get<double>(Value);
    }
    if (const auto Fault = OutOfRange(Filter))
        return *Fault;
    return Filter;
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
        if (const double* Number = std::get_if<double>(&Value))
            Db += *Number;
    }
    return Db;
}

TFitSourceRead ParseJson(QByteArrayView Bytes) {
    QJsonParseError Error;
    const QJsonDocument Document = QJsonDocument::fromJson(Bytes.toByteArray(), &Error);
    if (Document.isNull())
        return {std::nullopt,
                {0,
                 QStringLiteral("the JSON is not valid at byte %1 (%2)")
                     .arg(Error.offset)
                     .arg(Error.errorString()),
                 {}}};
    const auto Equalizer = FindEqualizer(Document.isObject() ? QJsonValue(Document.object())
                                                             : QJsonValue(Document.array()));
    if (!Equalizer)
        return {std::nullopt, {0, QStringLiteral("the JSON holds no equalizer bands"), {}}};
    TFitSource Source;
    const bool Split = Equalizer->contains(QLatin1StringView("left"));
    const QJsonValue Left = Equalizer->value(QLatin1StringView(Split ? "left" : "bands"));
    int Number = 0;
    for (const QJsonValue& Band : BandsOf(Left)) {
        ++Number;
        const auto Read = ReadJsonBand(Band.toObject());
        if (const auto* Fault = std::get_if<TFault>(&Read))
            return {std::nullopt,
                    {0, QStringLiteral("in band %1, %2").arg(Number).arg(*Fault), {}}};
        if (const auto* Filter = std::get_if<TSourceFilter>(&Read))
            Source.Filters.push_back(*Filter);
    }
    if (Split) {
        Source.Channel = QStringLiteral("left");
        const QJsonValue Right = Equalizer->value(QLatin1StringView("right"));
        if (!Right.isUndefined() && Right != Left)
            Source.LeftOut.append(QStringLiteral("the right channel (the fit uses the left)"));
    }
    Source.PreampDb = JsonPreamp(*Equalizer, Document.object());
    if (Source.PreampDb != 0.0)
        Source.LeftOut.prepend(PreampLeftOut(Source.PreampDb));
    return {std::move(Source), {}};
}

bool LooksLikeJson(const QStringList& Lines) {
    for (const QString& Line : Lines) {
        const QString Text = Line.trimmed();
        if (!Text.isEmpty())
            return Text.startsWith(u'{');
    }
    return false;
}

} // namespace

TFitSourceRead ParseFitSource(QByteArrayView Bytes) {
    const TPresetText Text = DecodePresetText(Bytes);
    if (!Text.Error.Reason.isEmpty())
        return {std::nullopt, Text.Error};
    if (LooksLikeJson(Text.Lines))
        return ParseJson(Text.Lines.join(u'\n').toUtf8());
    TLineReader Reader;
    for (qsizetype N = 0; N < Text.Lines.size(); ++N)
        if (!Reader.Take(int(N) + 1, Text.Lines[N]))
            break;
    return Reader.Result();
}

TFitSourceRead ReadFitSourceFile(const QString& Path) {
    const auto Bytes = ReadPresetBytes(Path);
    if (const auto* Fault = std::get_if<TPresetError>(&Bytes))
        return {std::nullopt, *Fault};
    return ParseFitSource(std::get<QByteArray>(Bytes));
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
