#include "ui/presets/filter_lines.h"

#include "device/result.h"
#include "ui/presets/preset_text.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tonvale {
namespace {

struct TLineText {
    Q_DECLARE_TR_FUNCTIONS(FilterLines)
};

using TFault = QString; // what is wrong with a line

// Beyond this an exponent gives infinity or zero in a double anyway; the
// bound keeps the decimal text of "1e-999999999" short.
constexpr int MaxExponent = 400;

bool IsAsciiDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

// Digits with a decimal point moved by Shift places: ("12.5", 3) is
// "12500", ("2", -3) is "0.002".
QString ShiftedDecimal(QStringView Sign, QStringView Whole, QStringView Fraction, int Shift) {
    QString Digits = Whole.toString() + Fraction.toString();
    qsizetype Point = Whole.size() + Shift;
    if (Point < 0) {
        Digits.prepend(QString(-Point, u'0'));
        Point = 0;
    }
    if (Point > Digits.size())
        Digits.append(QString(Point - Digits.size(), u'0'));
    const QString Left = Point == 0 ? QStringLiteral("0") : Digits.left(Point);
    const QString Right = Digits.mid(Point);
    return Sign.toString() + Left + (Right.isEmpty() ? QString() : u'.' + Right);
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

    // A type or a key: letters, digits and the marks that tools put in them
    // ("LP1", "Lo-shelf", "BW/60").
    QStringView Name() {
        SkipSpace();
        qsizetype End = 0;
        while (End < FRest.size() && (FRest[End].isLetterOrNumber() || FRest[End] == u'-' ||
                                      FRest[End] == u'/' || FRest[End] == u'_'))
            ++End;
        return Take(End);
    }

    QStringView Number() {
        SkipSpace();
        qsizetype End = 0;
        const auto At = [&](qsizetype I) { return I < FRest.size() ? FRest[I] : QChar(); };
        while (End < FRest.size()) {
            const QChar C = FRest[End];
            if (IsAsciiDigit(C) || C == u'.' || C == u',' || C == u'-' || C == u'+') {
                ++End;
            } else if ((C == u'e' || C == u'E') && End > 0 &&
                       (IsAsciiDigit(At(End + 1)) ||
                        ((At(End + 1) == u'-' || At(End + 1) == u'+') &&
                         IsAsciiDigit(At(End + 2))))) {
                End += 2;
            } else {
                break;
            }
        }
        return Take(End);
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
    QStringView Take(qsizetype Size) {
        const QStringView Taken = FRest.left(Size);
        FRest = FRest.mid(Size);
        return Taken;
    }

    void SkipSpace() {
        while (!FRest.isEmpty() && FRest.front().isSpace())
            FRest = FRest.mid(1);
    }

    QStringView FRest;
};

// "-2.5", "300.00", "1e-3", "+12"; Shift moves the decimal point (3 for kHz).
TResult<TWrittenNumber, TFault> ToWrittenNumber(QStringView Text, const QString& What,
                                                int Shift = 0) {
    const QString Given = QuotedLine(Text.toString());
    if (Text.contains(u',')) {
        QString Dotted = Given;
        Dotted.replace(u',', u'.');
        return TLineText::tr("%1 \"%2\" has a decimal comma; write %3").arg(What, Given, Dotted);
    }
    const auto NotANumber = [&] {
        return TLineText::tr("%1 \"%2\" is not a number").arg(What, Given);
    };
    QStringView Rest = Text;
    QStringView Sign;
    if (Rest.startsWith(u'-') || Rest.startsWith(u'+')) {
        Sign = Rest.front() == u'-' ? QStringView(u"-") : QStringView();
        Rest = Rest.mid(1);
    }
    qsizetype E = Rest.indexOf(u'e', 0, Qt::CaseInsensitive);
    const QStringView Mantissa = E < 0 ? Rest : Rest.left(E);
    int Exponent = 0;
    if (E >= 0) {
        bool Ok = false;
        const qlonglong Value = Rest.mid(E + 1).toLongLong(&Ok);
        if (!Ok)
            return NotANumber();
        Exponent = int(std::clamp<qlonglong>(Value, -MaxExponent - 1, MaxExponent + 1));
    }
    const qsizetype Dot = Mantissa.indexOf(u'.');
    const QStringView Whole = Dot < 0 ? Mantissa : Mantissa.left(Dot);
    const QStringView Fraction = Dot < 0 ? QStringView() : Mantissa.mid(Dot + 1);
    const auto AllDigits = [](QStringView Digits) {
        return std::all_of(Digits.begin(), Digits.end(), IsAsciiDigit);
    };
    if ((Whole.isEmpty() && Fraction.isEmpty()) || !AllDigits(Whole) || !AllDigits(Fraction))
        return NotANumber();
    bool Ok = false;
    const double Value = QLocale::c().toDouble(Text, &Ok) * std::pow(10.0, Shift);
    if (!Ok || !std::isfinite(Value) || Exponent > MaxExponent)
        return TLineText::tr("%1 \"%2\" is not a number a filter can have").arg(What, Given);
    if (Exponent < -MaxExponent)
        return TWrittenNumber{QStringLiteral("0"), Value};
    return TWrittenNumber{ShiftedDecimal(Sign, Whole, Fraction, Exponent + Shift), Value};
}

QString Expected(TScanner& Line, const QString& What) {
    const QString Next = Line.Next();
    return Next.isEmpty() ? TLineText::tr("%1 is missing at the end of the line").arg(What)
                          : TLineText::tr("expected %1, found \"%2\"").arg(What, Next);
}

TResult<TWrittenNumber, TFault> ReadNumber(TScanner& Line, const QString& What, int Shift = 0) {
    const QStringView Text = Line.Number();
    if (!Text.isEmpty())
        return ToWrittenNumber(Text, What, Shift);
    const QString Next = Line.Next();
    return Next.isEmpty() ? TLineText::tr("%1 is missing at the end of the line").arg(What)
                          : TLineText::tr("%1 \"%2\" is not a number").arg(What, Next);
}

// One key of a filter and the field it fills.
struct TKey {
    const char* Word;
    const char* Second; // the word that follows it ("Oct" after "BW"), or null
    std::optional<TWrittenNumber> TFilterWords::*Field;
    const char* What; // as a message names the number
    bool Width;       // one of the ways to give a width, of which a filter has one
};

constexpr TKey Keys[] = {
    {"Fc", nullptr, &TFilterWords::Fc, QT_TRANSLATE_NOOP("FilterLines", "the frequency"), false},
    {"Gain", nullptr, &TFilterWords::Gain, QT_TRANSLATE_NOOP("FilterLines", "the gain"), false},
    {"Q", nullptr, &TFilterWords::Q, QT_TRANSLATE_NOOP("FilterLines", "the Q"), true},
    {"BW/60", nullptr, &TFilterWords::Sixtieths, QT_TRANSLATE_NOOP("FilterLines", "the BW/60"),
     true},
    {"BW", "Oct", &TFilterWords::Octaves, QT_TRANSLATE_NOOP("FilterLines", "the BW Oct"), true},
    {"S", nullptr, &TFilterWords::Slope, QT_TRANSLATE_NOOP("FilterLines", "the slope"), true},
    {"T60", nullptr, &TFilterWords::DecayMs, QT_TRANSLATE_NOOP("FilterLines", "the decay time"),
     true},
};

bool IsShelfType(const QString& Type) {
    for (const char* Shelf : {"LS", "HS", "LSC", "HSC"})
        if (Type.compare(QLatin1StringView(Shelf), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The number behind a key, with its unit when the key has one.
TResult<void, TFault> ReadValue(TScanner& Line, const TKey& Key, TFilterWords& Words) {
    std::optional<TWrittenNumber>& Slot = Words.*Key.Field;
    if (Slot)
        return TLineText::tr("%1 is given twice").arg(TLineText::tr(Key.What));
    const QString What = TLineText::tr(Key.What);
    const bool Frequency = Key.Field == &TFilterWords::Fc;
    TScanner AtNumber = Line;
    auto Value = ReadNumber(Line, What);
    if (!Value)
        return Value.Error();
    TWrittenNumber Number = Value.Value();
    if (Frequency && Line.Word(QLatin1StringView("kHz"))) {
        // Read again, as written, a thousand times larger: a number near the
        // largest one is taken past it.
        auto InHertz = ReadNumber(AtNumber, What, 3);
        if (!InHertz)
            return InHertz.Error();
        Number = InHertz.Value();
    } else if (Frequency)
        Line.Word(QLatin1StringView("Hz"));
    else if (Key.Field == &TFilterWords::Gain)
        Line.Word(QLatin1StringView("dB"));
    else if (Key.Field == &TFilterWords::DecayMs)
        Line.Word(QLatin1StringView("ms"));
    Slot = Number;
    return {};
}

TResult<void, TFault> ReadFields(TScanner& Line, TFilterWords& Words) {
    const char* Width = nullptr;
    while (!Line.AtEnd()) {
        const TKey* Found = nullptr;
        for (const TKey& Key : Keys)
            if (Line.Word(QLatin1StringView(Key.Word))) {
                Found = &Key;
                break;
            }
        if (Found == nullptr)
            return TLineText::tr("there is an unexpected \"%1\"").arg(Line.Next());
        if (Found->Second != nullptr && !Line.Word(QLatin1StringView(Found->Second)))
            return Expected(
                Line, TLineText::tr("%1 after %2")
                          .arg(QLatin1StringView(Found->Second), QLatin1StringView(Found->Word)));
        if (Found->Field == &TFilterWords::DecayMs)
            Line.Word(QLatin1StringView("target"));
        if (Found->Width && Width != nullptr && Width != Found->Word)
            return TLineText::tr("the filter has both %1 and %2, where one width is all it takes")
                .arg(QLatin1StringView(Width), QLatin1StringView(Found->Word));
        if (Found->Width)
            Width = Found->Word;
        if (auto Read = ReadValue(Line, *Found, Words); !Read)
            return Read;
    }
    return {};
}

// What follows "Filter N:". An OFF filter and type None are read no
// further: whatever they hold plays as nothing.
TResult<TFilterWords, TFault> ReadFilterWords(QStringView Text) {
    TScanner Line(Text);
    TFilterWords Words;
    if (Line.Word(QLatin1StringView("OFF"))) {
        Words.On = false;
        return Words;
    }
    if (!Line.Word(QLatin1StringView("ON")))
        return Expected(Line, TLineText::tr("ON or OFF"));
    Words.Type = Line.Name().toString();
    if (Words.Type.isEmpty()) {
        if (!Line.AtEnd())
            return TLineText::tr("the filter type \"%1\" is not a name").arg(Line.Next());
        return TLineText::tr("the filter type is missing");
    }
    if (Words.Type.compare(QLatin1StringView("None"), Qt::CaseInsensitive) == 0)
        return Words;
    // "LS 12dB", "HSC 6 dB": the slope in dB per octave.
    if (IsShelfType(Words.Type)) {
        TScanner Ahead = Line;
        const QStringView Number = Ahead.Number();
        if (!Number.isEmpty() && Ahead.Word(QLatin1StringView("dB"))) {
            const auto Slope = ToWrittenNumber(Number, TLineText::tr("the shelf's slope"));
            if (!Slope)
                return Slope.Error();
            Words.TypeSlopeDb = Slope.Value().Value;
            Line = Ahead;
        }
    }
    if (const auto Read = ReadFields(Line, Words); !Read)
        return Read.Error();
    return Words;
}

TResult<TWrittenNumber, TFault> ReadPreamp(QStringView Text) {
    TScanner Line(Text);
    auto Db = ReadNumber(Line, TLineText::tr("the preamp"));
    if (!Db)
        return Db;
    Line.Word(QLatin1StringView("dB"));
    if (!Line.AtEnd())
        return TLineText::tr("there is an unexpected \"%1\" after the preamp").arg(Line.Next());
    return Db;
}

// "20 -1.5; 40 2.0; ...": frequency and gain, pair by pair.
TResult<std::vector<TWrittenNumber>, TFault> ReadPairs(QStringView Text) {
    std::vector<TWrittenNumber> Numbers;
    for (const QStringView Pair : Text.split(u';')) {
        const QList<QStringView> Words = Pair.split(u' ', Qt::SkipEmptyParts);
        if (Words.isEmpty())
            continue;
        if (Words.size() != 2)
            return TLineText::tr("\"%1\" is not a frequency and a gain")
                .arg(QuotedLine(Pair.toString()));
        const char* What[] = {QT_TRANSLATE_NOOP("FilterLines", "the frequency"),
                              QT_TRANSLATE_NOOP("FilterLines", "the gain")};
        for (int I = 0; I < 2; ++I) {
            auto Number = ToWrittenNumber(Words[I], TLineText::tr(What[I]));
            if (!Number)
                return Number.Error();
            Numbers.push_back(Number.Value());
        }
    }
    return Numbers;
}

// A JSON document opens with an object or an array.
bool LooksLikeJson(const QStringList& Lines) {
    for (const QString& Line : Lines) {
        const QString Text = Line.trimmed();
        if (!Text.isEmpty())
            return Text.startsWith(u'{') || Text.startsWith(u'[');
    }
    return false;
}

bool HasForeignText(QStringView Line) {
    return std::any_of(Line.begin(), Line.end(), [](QChar C) { return C.unicode() > 0x7F; });
}

// The block a room-measurement tool writes first ("Filter Settings file" and
// what follows it up to the first filter), which sets nothing; only the
// file's first line that says something may open it.
class TSettingsHeader {
public:
    // Whether Line (no filter line) belongs to the header and is skipped.
    bool Skips(QStringView Line) {
        if (FIn)
            return true;
        if (!FPast &&
            Line.compare(QLatin1StringView("Filter Settings file"), Qt::CaseInsensitive) == 0) {
            FIn = true;
            return true;
        }
        FPast = true;
        return false;
    }
    void FilterCame() {
        FIn = false;
        FPast = true;
    }

private:
    bool FIn = false;
    bool FPast = false; // a filter or other content came; no header now
};

class TLineReader {
public:
    explicit TLineReader(bool CodePage) : FCodePage(CodePage) {}

    // False once a line breaks the grammar.
    bool Take(int Number, QString Text) {
        if (const qsizetype Comment = Text.indexOf(u'#'); Comment >= 0)
            Text.truncate(Comment);
        // Tabs and form feeds are blanks: a message never shows them raw.
        Text.replace(u'\t', u' ');
        Text.replace(u'\f', u' ');
        Text = Text.trimmed();
        if (Text.isEmpty())
            return true;
        const qsizetype Colon = Text.indexOf(u':');
        const QString Key = Colon < 0 ? QString() : Text.left(Colon).trimmed().toLower();
        const QStringView Rest =
            Colon < 0 ? QStringView() : QStringView(Text).mid(Colon + 1).trimmed();
        const bool Filter = IsFilterKey(Key);
        if (Filter)
            FHeader.FilterCame();
        else if (FHeader.Skips(Text) || Key == u"device" || Key == u"stage")
            return true;
        if (FCodePage && HasForeignText(Text))
            return Refuse(
                Number, TLineText::tr("there are characters that are not UTF-8 outside a comment"));
        TFilterLine Line{Number, Text, ELineKind::Filter, {}, {}, {}, {}};
        if (Filter)
            return Keep(Line, ReadFilterWords(Rest), &TFilterLine::Filter);
        if (Key == u"preamp") {
            Line.Kind = ELineKind::Preamp;
            return Keep(Line, ReadPreamp(Rest), &TFilterLine::Db);
        }
        if (Key == u"graphiceq") {
            Line.Kind = ELineKind::Graphic;
            return Keep(Line, ReadPairs(Rest), &TFilterLine::Pairs);
        }
        if (Key == u"channel" || Key == u"include") {
            Line.Kind = Key == u"channel" ? ELineKind::Channel : ELineKind::Include;
            Line.Name = Rest.toString();
            FText.Lines.push_back(std::move(Line));
            return true;
        }
        return Refuse(Number, TLineText::tr("\"%1\" is not a filter line").arg(QuotedLine(Text)));
    }

    TFilterText Result() && { return std::move(FText); }

private:
    static bool IsFilterKey(const QString& Key) {
        if (!Key.startsWith(QLatin1StringView("filter")))
            return false;
        const QStringView Number = QStringView(Key).mid(6).trimmed();
        return std::all_of(Number.begin(), Number.end(), IsAsciiDigit);
    }

    template <typename T>
    bool Keep(TFilterLine& Line, TResult<T, TFault> Read, T TFilterLine::*Field) {
        if (!Read)
            return Refuse(Line.Number, Read.Error());
        Line.*Field = std::move(Read.Value());
        FText.Lines.push_back(std::move(Line));
        return true;
    }

    bool Refuse(int Number, const QString& Reason) {
        FText.Error = {Number, Reason, {}};
        return false;
    }

    bool FCodePage;
    TSettingsHeader FHeader;
    TFilterText FText;
};

} // namespace

TFilterText ReadFilterLines(const QStringList& Lines, bool CodePage) {
    TLineReader Reader(CodePage);
    for (qsizetype N = 0; N < Lines.size(); ++N)
        if (!Reader.Take(int(N) + 1, Lines[N]))
            break;
    return std::move(Reader).Result();
}

TFilterText ReadFilterBytes(QByteArrayView Bytes) {
    const TPresetText Text = DecodePresetText(Bytes);
    if (!Text.Error.Reason.isEmpty())
        return {{}, Text.Error, {}};
    if (LooksLikeJson(Text.Lines))
        return {{}, {}, Text.Lines.join(u'\n')};
    return ReadFilterLines(Text.Lines, Text.CodePage);
}

} // namespace tonvale
