#include "ui/app/command_line.h"

#include "device/platform/com_port_name.h"
#include "ui/app/console.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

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

// Control characters as C writes them, so that what was typed shows and
// cannot move the cursor, clear the screen or fake another line.
QString Escaped(const QString& Text) {
    QString Shown;
    for (const QChar C : Text) {
        if (C.category() != QChar::Other_Control) {
            Shown += C;
            continue;
        }
        switch (C.unicode()) {
        case u'\t':
            Shown += QStringLiteral("\\t");
            break;
        case u'\n':
            Shown += QStringLiteral("\\n");
            break;
        case u'\r':
            Shown += QStringLiteral("\\r");
            break;
        default:
            Shown += QStringLiteral("\\x%1").arg(C.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return Shown;
}

// Every mistake on the command line reads alike, in both programs; what the
// user typed is in it with its control characters escaped.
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
        return THelpText::tr("unknown option '%1'").arg(AsTyped(Arguments, Unknown.first()));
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
        return UsageFailure(
            THelpText::tr("unexpected argument '%1'").arg(Parser.positionalArguments().first()));
    for (const QCommandLineOption* Once : {&Port, &Preset})
        if (Parser.values(*Once).size() > 1)
            return UsageFailure(
                THelpText::tr("--%1 is given more than once").arg(Once->names().constFirst()));
    if (Parser.isSet(Port)) {
        const QString Name = Parser.value(Port);
        const auto Number = ComPortNumber(Name.toStdString());
        if (!Number)
            return UsageFailure(
                THelpText::tr("--port '%1' is not a port name: %2").arg(Name, PortRange()));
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
    if (Start.Apply && Start.Port == 0)
        return UsageFailure(THelpText::tr("--apply needs --port COMn"));
    if (Start.Mute && !Start.Apply)
        return UsageFailure(THelpText::tr("--mute goes with --apply"));
    return std::nullopt;
}

} // namespace tonvale
