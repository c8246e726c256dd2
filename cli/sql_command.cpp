// r20 sql --connection-file FILE "SELECT ..."
// Opens the connection the way the module does (the data module's connection and session
// set-up) and prints the query's rows as CSV. The statement is the caller's own, run on
// their own connection; it is passed to the database as it is.

#include "cli/commands.h"
#include "cli/csv.h"

#include "data/global_library.h"
#include "module/connection_text.h"

#include <QFile>

namespace cli {

namespace {

int runSql(const Arguments &args, Io &io)
{
    const QString file = args.required(QStringLiteral("connection-file"), QStringLiteral("FILE"));
    const QStringList positional = args.positional();
    if (positional.size() != 1)
        usage(positional.isEmpty() ? QStringLiteral("missing the statement")
                                   : QStringLiteral("give the statement as one argument"));

    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(file, input.errorString()).toStdString());
    const r20module::ConnectionText text(QString::fromUtf8(input.readAll()));

    data::TGlobal_Library library;
    db::Connection &connection = library.DBXConnection;
    text.applyTo(connection);
    connection.open();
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
