#pragma once
// What every subcommand of the r20 command line is made of: its table entry, its parsed
// arguments, its streams and its exit codes. The table itself is commands.h.

#include "cli/translation.h"
#include "errors/error.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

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

} // namespace cli
