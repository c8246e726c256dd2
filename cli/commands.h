#pragma once
// The r20 command line: a table of subcommands. Every subcommand is parsed by the same
// QCommandLineParser set-up: its own options plus --help and --version; --help prints its usage
// and exits 0, an unknown option or a malformed value exits 2 with one line and the usage.

#include "cli/command.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace cli {

// Every subcommand; a new one is one more entry in commands.cpp. Made on each call, so that its
// texts are in the language installed at the time.
std::vector<Command> commands();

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

} // namespace cli
