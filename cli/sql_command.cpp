// r20 sql --connection-file FILE "SELECT ..."
// Opens the connection the way the module does (the data module's connection and session
// set-up) and prints the query's rows as CSV. The statement is the caller's own, run on
// their own connection; it is passed to the database as it is.

#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/report_options.h"

namespace cli {

namespace {

int runSql(const Arguments &args, Io &io)
{
    const QString file = args.required(QStringLiteral("connection-file"), QStringLiteral("FILE"));
    const QStringList positional = args.positional();
    if (positional.size() != 1)
        usage(positional.isEmpty() ? QStringLiteral("missing the statement")
                                   : QStringLiteral("give the statement as one argument"));

    data::TGlobal_Library library;
    openConnection(library, file);
    db::Connection &connection = library.DBXConnection;
    writeCsv(connection.query(positional.first()), io.out);
    return kOk;
}

} // namespace

Command sqlCommand()
{
    return {QStringLiteral("sql"),
            QStringLiteral("Runs a query on a connection and prints its rows as CSV."),
            QStringLiteral("SQL"),
            {QCommandLineOption(QStringLiteral("connection-file"),
                                QStringLiteral("The connection text."), QStringLiteral("FILE"))},
            runSql};
}

} // namespace cli
