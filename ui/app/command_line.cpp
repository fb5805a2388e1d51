#include "ui/app/command_line.h"

#include "device/platform/com_port_name.h"
#include "device/result.h"
#include "dsp/equalizer_numbers.h"
#include "ui/app/console.h"
#include "ui/widgets/shown_text.h"
#ifdef TONVALE_MEASURE
#include "ui/measure/measure_module.h"
#include "ui/presets/preset_file.h"
#endif

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace tonvale {

namespace {

struct THelpText {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

constexpr int UsageError = 2;

// "COM1 to COM255".
QString PortRange() {
    return THelpText::tr("%1 to %2")
        .arg(QString::fromStdString(ComPortName(FirstComPort)),
             QString::fromStdString(ComPortName(LastComPort)));
}

constexpr const char* QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",
    "style",    "stylesheet",         "display",       "geometry",
    "title",    "qwindowgeometry",    "qwindowicon",   "qwindowtitle",
    "session"};
constexpr const char* QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QCommandLineOption HiddenOption(const char* Name, const QString& ValueName) {
    QCommandLineOption Option(QString::fromLatin1(Name), QString(), ValueName);
    Option.setFlags(QCommandLineOption::HiddenFromHelp);
    return Option;
}

// Every mistake on the command line reads alike, in both programs; what the
// user typed is in it escaped, and each argument quoted is cut (EscapedCut).
int UsageFailure(const QString& Problem) {
    WriteText(stderr, THelpText::tr("tonvale: %1; see --help\n").arg(Escaped(Problem)));
    return UsageError;
}

// The parser names an unknown option without its dashes; the user typed them.
QString AsTyped(const QStringList& Arguments, const QString& Name) {
    for (const QString& Argument : Arguments) {
        const QString Bare = Argument.section(QLatin1Char('='), 0, 0);
        if (Bare.startsWith(QLatin1Char('-')) &&
            Bare.mid(Bare.startsWith(QStringLiteral("--")) ? 2 : 1) == Name)
            return Bare;
    }
    return Name;
}

QString ParseProblem(const QCommandLineParser& Parser, const QStringList& Arguments) {
    const QStringList Unknown = Parser.unknownOptionNames();
    if (!Unknown.isEmpty())
        return THelpText::tr("unknown option '%1'")
            .arg(EscapedCut(AsTyped(Arguments, Unknown.first())));
    QString Text = Parser.errorText();
    if (Text.endsWith(QLatin1Char('.')))
        Text.chop(1);
    if (!Text.isEmpty())
        Text[0] = Text[0].toLower();
    return Text;
}

// The Qt options that are passed on, as --help lists them.
QString QtOptionsHelp() {
    QStringList Names;
    for (const char* Name : QtValueOptions)
        Names << QStringLiteral("-%1 <value>").arg(QLatin1String(Name));
    for (const char* Name : QtFlagOptions)
        Names << QStringLiteral("-%1").arg(QLatin1String(Name));
    QString Text = THelpText::tr("\nQt's own options, passed on to Qt:\n");
    QString Line;
    for (const QString& Name : Names) {
        if (Line.size() + 2 + Name.size() > 78) {
            Text += Line + QLatin1Char('\n');
            Line.clear();
        }
        Line += QStringLiteral("  ") + Name;
    }
    return Text + Line + QLatin1Char('\n');
}

// "6.5" as 65 tenths: 0.0 to 12.0, at most one decimal.
std::optional<int> BoostTenths(const QString& Text) {
    static const QRegularExpression Form(QStringLiteral("^\\+?([0-9]{1,2})(?:\\.([0-9]))?$"));
    const QRegularExpressionMatch Match = Form.match(Text);
    if (!Match.hasMatch())
        return std::nullopt;
    const int Tenths = Match.captured(1).toInt() * 10 + Match.captured(2).toInt();
    if (Tenths > MaxGainTenths)
        return std::nullopt;
    return Tenths;
}

struct TBoardOptions {
    const QCommandLineOption* Board;
    const QCommandLineOption* NameBoard;
    const QCommandLineOption* ForgetBoard;
    const QCommandLineOption* MostBoost;
    const QCommandLineOption* StartPreset;
    const QCommandLineOption* ListBoards;
    const QCommandLineOption* Identify;
};

// The board options into Start, or the mistake in them.
TResult<void, QString> ReadBoardOptions(const QCommandLineParser& Parser,
                                        const TBoardOptions& Options, TStartOptions& Start) {
    Start.Board = Parser.value(*Options.Board);
    Start.NameBoard = Parser.value(*Options.NameBoard);
    Start.ForgetBoard = Parser.value(*Options.ForgetBoard);
    Start.ListBoards = Parser.isSet(*Options.ListBoards);
    Start.Identify = Parser.isSet(*Options.Identify);
    if (Parser.isSet(*Options.Board) && Start.Port != 0)
        return QObject::tr("--port and --board both name the board; name one");
    for (const QCommandLineOption* Named : {Options.Board, Options.NameBoard, Options.ForgetBoard})
        if (Parser.isSet(*Named) && Parser.value(*Named).isEmpty())
            return QObject::tr("--%1 needs a board's name").arg(Named->names().constFirst());
    if (Parser.isSet(*Options.MostBoost)) {
        if (!Parser.isSet(*Options.NameBoard))
            return QObject::tr("--most-boost goes with --name-board");
        Start.MostBoostTenths = BoostTenths(Parser.value(*Options.MostBoost));
        if (!Start.MostBoostTenths)
            return QObject::tr("--most-boost '%1' is not from 0.0 to 12.0 dB in tenths")
                .arg(Parser.value(*Options.MostBoost));
    }
    if (Parser.isSet(*Options.StartPreset)) {
        if (!Parser.isSet(*Options.NameBoard))
            return QObject::tr("--start-preset goes with --name-board");
        Start.StartPreset = Parser.value(*Options.StartPreset);
    }
    if (Parser.isSet(*Options.NameBoard) && Start.Port == 0)
        return QObject::tr("--name-board needs --port COMn");
    if (Start.Identify && Start.Port == 0 && Start.Board.isEmpty())
        return QObject::tr("--identify needs --port COMn or --board NAME");
    const int Commands = int(Parser.isSet(*Options.NameBoard)) +
                         int(Parser.isSet(*Options.ForgetBoard)) + int(Start.ListBoards) +
                         int(Start.Identify) + int(Start.Apply);
    if (Commands > 1)
        return QObject::tr("--apply, --identify, --name-board, --forget-board and --list-boards "
                           "each run alone; name one");
    if (Commands > 0 && !Start.Apply && (!Start.PresetPath.isEmpty() || !Start.FitPath.isEmpty()))
        return QObject::tr("--preset and --fit go with a start or --apply");
    return {};
}
#ifdef TONVALE_MEASURE
// A measurement's run without its module fails as it would without its file.
constexpr int MeasurementFailed = 1;

// The measurement's module, loaded for a run from the command line; null
// when it cannot be, which standard error then says.
const TMeasureModule* MeasureModuleForRun() {
    const auto Module = LoadMeasureModule();
    if (!Module) {
        WriteText(stderr, THelpText::tr("tonvale: %1\n").arg(Escaped(Module.Error())));
        return nullptr;
    }
    return Module.Value();
}

// The measurement's options, which make a run of their own with no window.
struct TMeasureOptions {
    QCommandLineOption Signal{QStringLiteral("measure-signal"),
                              THelpText::tr("Writes the measurement's sweep to FILE (WAV) and "
                                            "exits."),
                              QStringLiteral("FILE")};
    QCommandLineOption Seconds{QStringLiteral("seconds"),
                               THelpText::tr("The sweep's length, 3 to 60 s (10)."),
                               QStringLiteral("N")};
    QCommandLineOption Analyse{QStringLiteral("analyse"),
                               THelpText::tr("Measures the board from REC, a recording of the\n"
                                             "sweep through it, against --preset or --gains;\n"
                                             "exits 0 within --tolerance, 1 outside it."),
                               QStringLiteral("REC")};
    QCommandLineOption Reference{QStringLiteral("reference"),
                                 THelpText::tr("With --analyse: the recording made with the "
                                               "board flat."),
                                 QStringLiteral("FLAT")};
    QCommandLineOption Gains{QStringLiteral("gains"),
                             THelpText::tr("With --analyse: the gains sent, in dB."),
                             QStringLiteral("G1,G2,G3")};
    QCommandLineOption Tolerance{QStringLiteral("tolerance"),
                                 THelpText::tr("With --analyse: the dB allowed (0.5)."),
                                 QStringLiteral("DB")};
    QCommandLineOption Channel{QStringLiteral("channel"),
                               THelpText::tr("With --analyse: the channel to read, from 1 "
                                             "(the louder)."),
                               QStringLiteral("N")};
    QCommandLineOption Json{QStringLiteral("json"),
                            THelpText::tr("With --analyse: the result as JSON.")};
    QCommandLineOption SaveCurve{QStringLiteral("save-curve"),
                                 THelpText::tr("With --analyse: saves the measured curve as a\n"
                                               "graphic curve that --fit reads."),
                                 QStringLiteral("FILE")};
    QCommandLineOption SaveCsv{QStringLiteral("save-csv"),
                               THelpText::tr("With --analyse: saves the curves as CSV."),
                               QStringLiteral("FILE")};

    void AddTo(QCommandLineParser& Parser) const {
        for (const QCommandLineOption* Option : {&Signal, &Seconds, &Analyse, &Reference, &Gains,
                                                 &Tolerance, &Channel, &Json, &SaveCurve, &SaveCsv})
            Parser.addOption(*Option);
    }
};

std::optional<double> NumberIn(const QString& Text, double Low, double High) {
    bool Ok = false;
    const double Value = Text.trimmed().toDouble(&Ok);
    if (!Ok || !std::isfinite(Value) || Value < Low || Value > High)
        return std::nullopt;
    return Value;
}

// "6,-3.5,0": tenths of a dB, halfway values away from zero as presets take them.
std::optional<std::array<int, 3>> GainsIn(const QString& Text) {
    const QStringList Parts = Text.split(QLatin1Char(','));
    if (Parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> Tenths{};
    for (std::size_t B = 0; B < 3; ++B) {
        const auto Db = NumberIn(Parts[qsizetype(B)], -MaxGainDb, MaxGainDb);
        if (!Db)
            return std::nullopt;
        Tenths[B] = int(std::lround(*Db * TenthsPerDb));
    }
    return Tenths;
}

// nullopt when the command line is no measurement; else the exit status.
std::optional<int> RunMeasurement(const QCommandLineParser& Parser, const TMeasureOptions& M,
                                  const QCommandLineOption& Preset,
                                  std::initializer_list<const QCommandLineOption*> Others) {
    const bool Signal = Parser.isSet(M.Signal);
    const bool Analyse = Parser.isSet(M.Analyse);
    for (const QCommandLineOption* Option :
         {&M.Reference, &M.Gains, &M.Tolerance, &M.Channel, &M.Json, &M.SaveCurve, &M.SaveCsv})
        if (Parser.isSet(*Option) && !Analyse)
            return UsageFailure(
                THelpText::tr("--%1 goes with --analyse").arg(Option->names().constFirst()));
    if (Parser.isSet(M.Seconds) && !Signal && !Analyse)
        return UsageFailure(THelpText::tr("--seconds goes with --measure-signal or --analyse"));
    if (!Signal && !Analyse)
        return std::nullopt;
    if (Signal && Analyse)
        return UsageFailure(THelpText::tr("--measure-signal and --analyse are two runs; name one"));
    for (const QCommandLineOption* Other : Others)
        if (Parser.isSet(*Other))
            return UsageFailure(
                THelpText::tr("--%1 goes with no measurement").arg(Other->names().constFirst()));
    double Seconds = DefaultSweepSeconds;
    if (Parser.isSet(M.Seconds)) {
        const auto Value = NumberIn(Parser.value(M.Seconds), MinSweepSeconds, MaxSweepSeconds);
        if (!Value)
            return UsageFailure(
                THelpText::tr("--seconds '%1' is not 3 to 60").arg(Parser.value(M.Seconds)));
        Seconds = *Value;
    }
    if (Signal) {
        if (Parser.value(M.Signal).isEmpty())
            return UsageFailure(THelpText::tr("--measure-signal needs a file name"));
        const TMeasureModule* Module = MeasureModuleForRun();
        return Module != nullptr ? Module->MeasureSignal(Parser.value(M.Signal), Seconds)
                                 : MeasurementFailed;
    }
    TAnalyseRequest Request;
    Request.Recording = Parser.value(M.Analyse);
    Request.Reference = Parser.value(M.Reference);
    Request.SweepSeconds = Seconds;
    Request.Json = Parser.isSet(M.Json);
    Request.CurvePath = Parser.value(M.SaveCurve);
    Request.CsvPath = Parser.value(M.SaveCsv);
    if (Request.Recording.isEmpty() || (Parser.isSet(M.Reference) && Request.Reference.isEmpty()))
        return UsageFailure(THelpText::tr("--analyse and --reference need a file name"));
    if (Parser.isSet(Preset) == Parser.isSet(M.Gains))
        return UsageFailure(THelpText::tr("--analyse needs the gains that were sent: "
                                          "--preset FILE or --gains G1,G2,G3"));
    if (Parser.isSet(M.Gains)) {
        const auto Gains = GainsIn(Parser.value(M.Gains));
        if (!Gains)
            return UsageFailure(THelpText::tr("--gains '%1' is not three gains from -12 to 12 dB")
                                    .arg(Parser.value(M.Gains)));
        Request.SentTenths = *Gains;
    } else {
        const TPresetRead Read = ReadPresetFile(Parser.value(Preset));
        if (!Read) {
            PrintLine(stderr, PresetNotLoadedText(Parser.value(Preset), Read.Error()));
            return UsageError;
        }
        Request.SentTenths = Read.Value();
    }
    if (Parser.isSet(M.Tolerance)) {
        const auto Value = NumberIn(Parser.value(M.Tolerance), 0.0, 24.0);
        if (!Value)
            return UsageFailure(
                THelpText::tr("--tolerance '%1' is not 0 to 24 dB").arg(Parser.value(M.Tolerance)));
        Request.ToleranceDb = *Value;
    }
    if (Parser.isSet(M.Channel)) {
        bool Ok = false;
        Request.Channel = Parser.value(M.Channel).toInt(&Ok);
        if (!Ok || Request.Channel < 1)
            return UsageFailure(THelpText::tr("--channel '%1' is not a channel from 1")
                                    .arg(Parser.value(M.Channel)));
    }
    const TMeasureModule* Module = MeasureModuleForRun();
    return Module != nullptr ? Module->Analyse(Request) : MeasurementFailed;
}
#endif

} // namespace

std::optional<int> HandleCommandLine(int Argc, char* Argv[], TStartOptions& Start) {
    QCoreApplication::setApplicationName(QStringLiteral("tonvale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TONVALE_VERSION));
    QStringList Arguments;
    for (int I = 0; I < Argc; ++I)
        Arguments << QString::fromLocal8Bit(Argv[I]);

    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        THelpText::tr("Three-band equalizer for the FPGA audio processor on a serial port.\n"
                      "Asks for the COM port at start unless --port names it;\n"
                      "TONVALE_COMn=PATH names the device of COMn. While a window\n"
                      "holds COMn, a second start for COMn hands it its preset's\n"
                      "gains (or, with --apply, the set-up again) and ends."));
    // Qt's own help option would offer --help-all, which needs an
    // application object to list Qt's options.
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                  THelpText::tr("Displays this help and exits."));
    Parser.addOption(Help);
    const QCommandLineOption Version = Parser.addVersionOption();
    const QCommandLineOption Port(
        QStringLiteral("port"),
        THelpText::tr("Opens COMn at start without asking (%1).").arg(PortRange()),
        QStringLiteral("COMn"));
    Parser.addOption(Port);
    const QCommandLineOption Preset(QStringLiteral("preset"),
                                    THelpText::tr("Starts with the band gains of preset FILE."),
                                    QStringLiteral("FILE"));
    Parser.addOption(Preset);
    const QCommandLineOption Fit(
        QStringLiteral("fit"),
        THelpText::tr("Starts with the band gains fitted to another tool's\n"
                      "equalizer FILE (filter lines, a graphic curve or a\n"
                      "JSON preset); prints the gains and how close they come."),
        QStringLiteral("FILE"));
    Parser.addOption(Fit);
    const QCommandLineOption Apply(
        QStringLiteral("apply"),
        THelpText::tr("Sets the board on --port up and exits, with no window:\n"
                      "the start-up with the preset's gains, or 0 dB. A window\n"
                      "that holds the port is asked to do it instead."));
    Parser.addOption(Apply);
    const QCommandLineOption Mute(
        QStringLiteral("mute"), THelpText::tr("With --apply: mutes the board after its start-up."));
    Parser.addOption(Mute);
    const QCommandLineOption Board(
        QStringLiteral("board"),
        QObject::tr("Reaches the board named NAME wherever it is plugged in,\n"
                    "where --port would name its port."),
        QStringLiteral("NAME"));
    Parser.addOption(Board);
    const QCommandLineOption NameBoard(
        QStringLiteral("name-board"),
        QObject::tr("Names the board on --port COMn NAME and exits; with\n"
                    "--most-boost DB its bands never go above DB."),
        QStringLiteral("NAME"));
    Parser.addOption(NameBoard);
    const QCommandLineOption MostBoost(
        QStringLiteral("most-boost"),
        QObject::tr("With --name-board: the board's most boost, 0.0 to 12.0."),
        QStringLiteral("DB"));
    Parser.addOption(MostBoost);
    const QCommandLineOption StartPreset(
        QStringLiteral("start-preset"),
        QObject::tr("With --name-board: the preset FILE that the board's\n"
                    "starts send; \"\" for none."),
        QStringLiteral("FILE"));
    Parser.addOption(StartPreset);
    const QCommandLineOption ForgetBoard(QStringLiteral("forget-board"),
                                         QObject::tr("Forgets the board named NAME and exits."),
                                         QStringLiteral("NAME"));
    Parser.addOption(ForgetBoard);
    const QCommandLineOption ListBoards(
        QStringLiteral("list-boards"),
        QObject::tr("Lists the named boards, one a line, tab-separated:\n"
                    "name, port or -, identity, present or absent."));
    Parser.addOption(ListBoards);
    const QCommandLineOption Identify(
        QStringLiteral("identify"),
        QObject::tr("Pulses the mute of the board on --port or --board\n"
                    "three times, so that you hear which it is, and exits."));
    Parser.addOption(Identify);
    const QCommandLineOption OnlyKnown(
        QStringLiteral("only-known"),
        QObject::tr("With --apply: sends nothing unless the device is a\n"
                    "named board (for one rule that serves every board)."));
    Parser.addOption(OnlyKnown);
#ifdef TONVALE_MEASURE
    const TMeasureOptions Measure;
    Measure.AddTo(Parser);
#endif
    // Qt's own options (-platform xcb, -style fusion, -reverse, ...) are
    // accepted here and left for QApplication.
    for (const char* Name : QtValueOptions)
        Parser.addOption(HiddenOption(Name, QStringLiteral("value")));
    for (const char* Name : QtFlagOptions)
        Parser.addOption(HiddenOption(Name, {}));
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!Parser.parse(Arguments))
        return UsageFailure(ParseProblem(Parser, Arguments));
    if (Parser.isSet(Help)) {
        // Qt takes the name from an application object, which does not
        // exist yet.
        const QString Text = Parser.helpText();
        WriteText(stdout, THelpText::tr("Usage: tonvale [options]") + Text.mid(Text.indexOf('\n')) +
                              QtOptionsHelp());
        return 0;
    }
    if (Parser.isSet(Version)) {
        WriteText(stdout,
                  QStringLiteral("tonvale %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!Parser.positionalArguments().isEmpty())
        return UsageFailure(THelpText::tr("unexpected argument '%1'")
                                .arg(EscapedCut(Parser.positionalArguments().first())));
#ifdef TONVALE_MEASURE
    if (const auto Exit = RunMeasurement(Parser, Measure, Preset, {&Port, &Fit, &Apply, &Mute}))
        return Exit;
#endif
    for (const QCommandLineOption* Once :
         {&Port, &Preset, &Board, &NameBoard, &ForgetBoard, &MostBoost, &StartPreset})
        if (Parser.values(*Once).size() > 1)
            return UsageFailure(
                THelpText::tr("--%1 is given more than once").arg(Once->names().constFirst()));
    if (Parser.isSet(Port)) {
        const QString Name = Parser.value(Port);
        const auto Number = ComPortNumber(Name.toStdString());
        if (!Number)
            return UsageFailure(THelpText::tr("--port '%1' is not a port name: %2")
                                    .arg(EscapedCut(Name), PortRange()));
        Start.Port = *Number;
    }
    for (const QCommandLineOption* Named : {&Preset, &Fit})
        if (Parser.isSet(*Named) && Parser.value(*Named).isEmpty())
            return UsageFailure(
                THelpText::tr("--%1 needs a file name").arg(Named->names().constFirst()));
    if (Parser.isSet(Preset) && Parser.isSet(Fit))
        return UsageFailure(THelpText::tr("--preset and --fit both give the start's gains; "
                                          "name one"));
    if (Parser.isSet(Preset))
        Start.PresetPath = Parser.value(Preset);
    if (Parser.isSet(Fit))
        Start.FitPath = Parser.value(Fit);
    Start.Apply = Parser.isSet(Apply);
    Start.Mute = Parser.isSet(Mute);
    if (const auto Read = ReadBoardOptions(
            Parser,
            {&Board, &NameBoard, &ForgetBoard, &MostBoost, &StartPreset, &ListBoards, &Identify},
            Start);
        !Read)
        return UsageFailure(Read.Error());
    if (Start.Apply && Start.Port == 0 && Start.Board.isEmpty())
        return UsageFailure(THelpText::tr("--apply needs --port COMn or --board NAME"));
    Start.OnlyKnown = Parser.isSet(OnlyKnown);
    if (Start.OnlyKnown && !Start.Apply)
        return UsageFailure(QObject::tr("--only-known goes with --apply"));
    if (Start.Mute && !Start.Apply)
        return UsageFailure(THelpText::tr("--mute goes with --apply"));
    return std::nullopt;
}

} // namespace tonvale
