#pragma once
// The r20 command line: a table of subcommands, each a function of its arguments and two
// output streams that returns the process's exit code.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <map>
#include <stdexcept>
#include <vector>

namespace cli {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

struct Io {
    QTextStream &out;
    QTextStream &err;
};

// Thrown by a command for a malformed command line; run() prints it with the usage and
// returns kUsage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    QString name;
    QString usage;     // the synopsis lines, without the program name
    QString summary;   // one line
    int (*run)(const QStringList &args, Io &io);   // args after the command name
    bool showsWindows = false;                      // needs a screen
};

// A command line split into positional arguments and options. Every option takes a value,
// written "--name value" or "--name=value"; an option not in `known`, a missing value or a
// repeated option is a UsageError.
struct ParsedArgs {
    QStringList positional;
    std::map<QString, QString> options;   // by name, without the dashes
    QString option(const QString &name, const QString &fallback = {}) const;
};
ParsedArgs parseArgs(const QStringList &args, const QStringList &known);

// Every subcommand; a new one is one more entry in commands.cpp.
const std::vector<Command> &commands();

// Whether the command line's command shows windows (so it needs a screen).
bool showsWindows(const QStringList &args);

// Runs a command line (without the program name). Errors become a message on err and a
// non-zero exit code; nothing is thrown.
int run(const QStringList &args, Io &io);

// The subcommands.
int runDemoDb(const QStringList &args, Io &io);
int runSql(const QStringList &args, Io &io);

} // namespace cli
