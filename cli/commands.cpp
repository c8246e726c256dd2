#include "cli/commands.h"
#include "cli/export_command.h"
#include "cli/preview_command.h"

#include <exception>

namespace cli {

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {QStringLiteral("demo-db"),
         QStringLiteral("demo-db create DIR [--size demo|bench] [--seed N] [--date YYYY-MM-DD]"
                        " [--settings FILE]"),
         QStringLiteral("create an embedded demo database and its connection text"), runDemoDb},
        {QStringLiteral("sql"), QStringLiteral("sql --connection-file FILE \"SELECT ...\""),
         QStringLiteral("run a query on a connection and print its rows as CSV"), runSql},
        exportCommand(),
        previewCommand(),
    };
    return list;
}

QString ParsedArgs::option(const QString &name, const QString &fallback) const
{
    const auto it = options.find(name);
    return it == options.end() ? fallback : it->second;
}

ParsedArgs parseArgs(const QStringList &args, const QStringList &known)
{
    ParsedArgs parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            parsed.positional << arg;
            continue;
        }
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        if (!known.contains(name))
            throw UsageError(QStringLiteral("unknown option --%1").arg(name).toStdString());
        if (parsed.options.count(name))
            throw UsageError(QStringLiteral("option --%1 given twice").arg(name).toStdString());
        if (eq >= 0)
            parsed.options[name] = arg.mid(eq + 1);
        else if (i + 1 < args.size())
            parsed.options[name] = args[++i];
        else
            throw UsageError(QStringLiteral("option --%1 needs a value").arg(name).toStdString());
    }
    return parsed;
}

namespace {

void printUsage(QTextStream &stream)
{
    stream << "Usage:\n";
    for (const Command &c : commands())
        stream << "  r20 " << c.usage << "\n      " << c.summary << "\n";
}

const Command *find(const QString &name)
{
    for (const Command &c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace

bool showsWindows(const QStringList &args)
{
    const Command *command = args.isEmpty() ? nullptr : find(args.first());
    return command && command->showsWindows;
}

int run(const QStringList &args, Io &io)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h")) {
        printUsage(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? kUsage : kOk;
    }
    const Command *command = find(args.first());
    if (!command) {
        io.err << "r20: unknown command \"" << args.first() << "\"\n";
        printUsage(io.err);
        return kUsage;
    }
    try {
        return command->run(args.mid(1), io);
    } catch (const UsageError &e) {
        io.err << "r20 " << command->name << ": " << e.what() << "\n"
               << "Usage: r20 " << command->usage << "\n";
        return kUsage;
    } catch (const std::exception &e) {
        io.err << "r20 " << command->name << ": " << e.what() << "\n";
        return kFailed;
    }
}

} // namespace cli
