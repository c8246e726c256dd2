#include "cli/commands.h"
#include "cli/export_command.h"
#include "cli/preview_command.h"
#include "plaintext/printable.h"
#include "cli/verify_command.h"

#include <algorithm>
#include <exception>

namespace cli {

std::vector<Command> commands()
{
    return {demoDbCommand(), sqlCommand(),    exportCommand(),     previewCommand(),
            traceCommand(),  verifyCommand(), traceWindowCommand()};
}

QString version()
{
    return QStringLiteral(R20_VERSION);
}

void usage(const QString &message)
{
    throw UsageError(message);
}

QString Arguments::value(const QString &name) const
{
    const QStringList values = parser_.values(name);
    if (values.size() > 1)
        usage(Text::tr("option --%1 given twice").arg(name));
    return values.value(0);
}

QString Arguments::required(const QString &name, const QString &what) const
{
    if (!isSet(name))
        usage(Text::tr("missing --%1 %2").arg(name, what));
    return value(name);
}

namespace {

void printCommands(const std::vector<Command> &list, QTextStream &stream)
{
    stream << Text::tr("Usage: r20 COMMAND [options]   (r20 COMMAND --help for its options)") << "\n\n"
           << Text::tr("Commands:") << "\n";
    for (const Command &c : list)
        stream << "  " << qSetFieldWidth(10) << Qt::left << c.name << qSetFieldWidth(0) << c.summary
               << "\n";
    stream << "\n  --help        " << Text::tr("this text") << "\n  --version     "
           << Text::tr("the program's version") << "\n";
}

const Command *find(const std::vector<Command> &list, const QString &name)
{
    for (const Command &c : list)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The parser of one subcommand: its options, --help and --version.
void setUp(QCommandLineParser &parser, const Command &command)
{
    parser.setApplicationDescription(command.summary);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(command.options);
    parser.addOption(QCommandLineOption(QStringLiteral("help"), Text::tr("Shows this text.")));
    parser.addOption(QCommandLineOption(QStringLiteral("version"), Text::tr("Shows the version.")));
}

// Qt's help text with its first line naming the subcommand instead of the running program.
QString usageText(const QCommandLineParser &parser, const Command &command)
{
    QString text = parser.helpText();
    const qsizetype firstLineEnd = text.indexOf(u'\n');
    QString synopsis = Text::tr("Usage: r20 %1 [options]").arg(command.name);
    if (!command.positional.isEmpty())
        synopsis += u' ' + command.positional;
    return synopsis + text.mid(firstLineEnd);
}

// Whether `arg` names an option of the command that takes the next argument as its value.
bool takesValue(const Command &command, const QString &arg)
{
    for (const QCommandLineOption &option : command.options)
        if (!option.valueName().isEmpty() && arg == QStringLiteral("--") + option.names().first())
            return true;
    return false;
}

// An argument that opens with a dash and holds a blank before any '=' names no option: it is
// a positional one, such as a statement that opens with an SQL comment ("-- ..."). Such
// arguments go after a "--", which ends the options.
QStringList markPositionals(const Command &command, const QStringList &args)
{
    if (command.positional.isEmpty() || args.contains(QStringLiteral("--")))
        return args;
    QStringList options, positionals;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const QStringView name = QStringView(arg).left(arg.indexOf(u'='));
        const bool blank = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isSpace(); });
        const bool value = i > 0 && takesValue(command, args[i - 1]);
        (arg.startsWith(u'-') && blank && !value ? positionals : options) << arg;
    }
    return positionals.isEmpty() ? args : options + QStringList{QStringLiteral("--")} + positionals;
}

int runCommand(const Command &command, const QStringList &args, Io &io)
{
    QCommandLineParser parser;
    setUp(parser, command);
    if (!parser.parse(QStringList{QStringLiteral("r20")} + markPositionals(command, args))) {
        io.err << "r20 " << command.name << ": " << plaintext::printable(parser.errorText()) << "\n"
               << usageText(parser, command);
        return kUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        io.out << usageText(parser, command);
        return kOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        io.out << "r20 " << version() << "\n";
        return kOk;
    }
    try {
        return command.run(Arguments(parser), io);
    } catch (const UsageError &e) {
        io.err << "r20 " << command.name << ": " << plaintext::printable(e.message()) << "\n"
               << usageText(parser, command);
        return kUsage;
    } catch (const errors::Error &e) {
        io.err << "r20 " << command.name << ": " << plaintext::printable(e.message()) << "\n";
        return kFailed;
    } catch (const std::exception &e) {
        io.err << "r20 " << command.name << ": " << plaintext::printable(QString::fromUtf8(e.what()))
               << "\n";
        return kFailed;
    }
}

} // namespace

bool showsWindows(const QStringList &args)
{
    const std::vector<Command> list = commands();
    const Command *command = args.isEmpty() ? nullptr : find(list, args.first());
    return command && command->showsWindows;
}

int run(const QStringList &args, Io &io)
{
    const std::vector<Command> list = commands();
    const QString first = args.value(0);
    if (first == u"--help" || first == u"-h") {
        printCommands(list, io.out);
        return kOk;
    }
    if (first == u"--version") {
        io.out << "r20 " << version() << "\n";
        return kOk;
    }
    const Command *command = find(list, first);
    if (!command) {
        if (args.isEmpty())
            io.err << "r20: " << Text::tr("missing command") << "\n";
        else
            io.err << "r20: " << Text::tr("unknown command \"%1\"").arg(plaintext::printable(first))
                   << "\n";
        printCommands(list, io.err);
        return kUsage;
    }
    return runCommand(*command, args.mid(1), io);
}

} // namespace cli
