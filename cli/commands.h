#pragma once
// The r20 command line: a table of subcommands. Every subcommand is parsed by the same
// QCommandLineParser set-up: its own options plus --help and --version; --help prints its usage
// and exits 0, an unknown option or a malformed value exits 2 with one line and the usage.

#include "errors/error.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace cli {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

struct Io {
    QTextStream &out;
    QTextStream &err;
};

// Thrown by a command for a malformed command line; run() prints it with the usage and
// returns kUsage.
class UsageError : public errors::Error {
public:
    using errors::Error::Error;
};
[[noreturn]] void usage(const QString &message);

// A subcommand's parsed command line.
class Arguments {
public:
    explicit Arguments(const QCommandLineParser &parser) : parser_(parser) {}
    bool isSet(const QString &name) const { return parser_.isSet(name); }
    // The option's value; a UsageError when it was given more than once.
    QString value(const QString &name) const;
    // The value of an option the command cannot do without.
    QString required(const QString &name, const QString &what) const;
    QStringList positional() const { return parser_.positionalArguments(); }

private:
    const QCommandLineParser &parser_;
};

struct Command {
    QString name;
    QString summary;                   // one line
    QString positional;                // what follows the options in the usage, e.g. "SQL"
    QList<QCommandLineOption> options; // besides --help and --version
    int (*run)(const Arguments &args, Io &io);
    bool showsWindows = false; // needs a screen
};

// Every subcommand; a new one is one more entry in commands.cpp.
const std::vector<Command> &commands();

// The program's version, as --version prints it.
QString version();

// Whether the command line's command shows windows (so it needs a screen).
bool showsWindows(const QStringList &args);

// Runs a command line (without the program name). Errors become a message on err and a
// non-zero exit code; nothing is thrown.
int run(const QStringList &args, Io &io);

// The subcommands.
Command demoDbCommand();
Command sqlCommand();
Command traceCommand();
Command traceWindowCommand();

} // namespace cli
