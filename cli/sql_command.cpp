// r20 sql --connection-file FILE "SELECT ..."
// Connects with the connection text's user and password and prints the query's rows as CSV.
// The statement is the caller's own, so the session is the user's alone: the module's role is
// not enabled (no role password is read) and no session set-up runs; the session may only
// read (on the embedded database writes, ATTACH, DETACH and VACUUM are refused; on Oracle only
// a query runs, in a read-only transaction). One statement at a time: text after its ';' is
// refused.

#include "cli/commands.h"
#include "db/csv.h"
#include "db/connection.h"
#include "module/connection_text.h"

namespace cli {

namespace {

int runSql(const Arguments &args, Io &io)
{
    const QString file = args.required(QStringLiteral("connection-file"), QStringLiteral("FILE"));
    const QStringList positional = args.positional();
    if (positional.size() != 1)
        usage(positional.isEmpty() ? QStringLiteral("missing the statement")
                                   : QStringLiteral("give the statement as one argument"));

    db::Connection connection;
    r20module::ConnectionText::fromFile(file).applyTo(connection);
    connection.setReadOnly(true);
    connection.open();
    db::writeCsv(connection.query(positional.first()), io.out);
    return kOk;
}

} // namespace

Command sqlCommand()
{
    return {QStringLiteral("sql"),
            QStringLiteral("Runs a query with the user's own rights (not the module's role) and "
                           "prints its rows as CSV."),
            QStringLiteral("SQL"),
            {QCommandLineOption(QStringLiteral("connection-file"),
                                QStringLiteral("The connection text."), QStringLiteral("FILE"))},
            runSql};
}

} // namespace cli
