// r20-oracle-load: copies the rows of an embedded database folder into an Oracle test
// database made by create_test_database.sql.
//
//   r20-oracle-load <database folder> <connect identifier> <user>
//
// The password is read from R20_ORACLE_PASSWORD, else from the first line of standard input
// (not echoed on a terminal); it never goes on the command line.

#include "db/connection.h"
#include "db/error.h"
#include "embedded/oracle/folder_copy.h"

#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

QString readPassword()
{
    QString fromEnv = qEnvironmentVariable("R20_ORACLE_PASSWORD");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fputs("Password: ", stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <database folder> <connect identifier> <user>\n", argv[0]);
        return 2;
    }
    try {
        db::Connection target;
        target.setDatabase(QString::fromLocal8Bit(argv[2]));
        target.setUserName(QString::fromLocal8Bit(argv[3]));
        target.setPassword(readPassword());
        target.open();
        long long total = 0;
        QTextStream out(stdout);
        for (const auto &t : embedded::copyDatabaseFolder(QString::fromLocal8Bit(argv[1]), target)) {
            out << t.table << ": " << t.rows << " rows\n";
            total += t.rows;
        }
        out << "copied " << total << " rows in " << target.statementCount() << " statements\n";
        return 0;
    } catch (const db::Error &e) {
        std::fprintf(stderr, "r20-oracle-load: %s\n", e.what());
        return 1;
    }
}
