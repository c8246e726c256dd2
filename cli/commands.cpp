#include "cli/commands.h"
#include "cli/export_command.h"
#include "cli/preview_command.h"
#include "cli/verify_command.h"

#include <exception>

namespace cli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {demoDbCommand(), sqlCommand(), exportCommand(),
                                              previewCommand(), verifyCommand()};
    return list;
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
        usage(QStringLiteral("option --%1 given twice").arg(name));
    return values.value(0);
}

QString Arguments::required(const QString &name, const QString &what) const
{
    if (!isSet(name))
        usage(QStringLiteral("missing --%1 %2").arg(name, what));
    return value(name);
}

namespace {

void printCommands(QTextStream &stream)
{
    stream << "Usage: r20 COMMAND [options]   (r20 COMMAND --help for its options)\n\nCommands:\n";
    for (const Command &c : commands())
        stream << "  " << qSetFieldWidth(10) << Qt::left << c.name << qSetFieldWidth(0) << c.summary
               << "\n";
    stream << "\n  --help        this text\n  --version     the program's version\n";
}

const Command *find(const QString &name)
{
    for (const Command &c : commands())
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
    parser.addOption(QCommandLineOption(QStringLiteral("help"), QStringLiteral("Shows this text.")));
    parser.addOption(
        QCommandLineOption(QStringLiteral("version"), QStringLiteral("Shows the version.")));
}

// Qt's help text with its first line naming the subcommand instead of the running program.
QString usageText(const QCommandLineParser &parser, const Command &command)
{
    QString text = parser.helpText();
    const qsizetype firstLineEnd = text.indexOf(u'\n');
    QString synopsis = QStringLiteral("Usage: r20 ") + command.name + QStringLiteral(" [options]");
    if (!command.positional.isEmpty())
        synopsis += u' ' + command.positional;
    return synopsis + text.mid(firstLineEnd);
}

int runCommand(const Command &command, const QStringList &args, Io &io)
{
    QCommandLineParser parser;
    setUp(parser, command);
    if (!parser.parse(QStringList{QStringLiteral("r20")} + args)) {
        io.err << "r20 " << command.name << ": " << parser.errorText() << "\n"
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
        io.err << "r20 " << command.name << ": " << e.what() << "\n" << usageText(parser, command);
        return kUsage;
    } catch (const errors::Error &e) {
        io.err << "r20 " << command.name << ": " << e.message() << "\n";
        return kFailed;
    } catch (const std::exception &e) {
        io.err << "r20 " << command.name << ": " << e.what() << "\n";
        return kFailed;
    }
}

} // namespace

bool showsWindows(const QStringList &args)
{
    const Command *command = args.isEmpty() ? nullptr : find(args.first());
    return command && command->showsWindows;
}

int run(const QStringList &args, Io &io)
{
    const QString first = args.value(0);
    if (first == u"--help" || first == u"-h") {
        printCommands(io.out);
        return kOk;
    }
    if (first == u"--version") {
        io.out << "r20 " << version() << "\n";
        return kOk;
    }
    const Command *command = find(first);
    if (!command) {
        if (args.isEmpty())
            io.err << "r20: missing command\n";
        else
            io.err << "r20: unknown command \"" << first << "\"\n";
        printCommands(io.err);
        return kUsage;
    }
    return runCommand(*command, args.mid(1), io);
}

} // namespace cli
