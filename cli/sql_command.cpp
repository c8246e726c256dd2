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

int runSql(const QStringList &args, Io &io)
{
    const ParsedArgs parsed = parseArgs(args, {QStringLiteral("connection-file")});
    const QString file = parsed.option(QStringLiteral("connection-file"));
    if (file.isEmpty())
        throw UsageError("missing --connection-file FILE");
    if (parsed.positional.size() != 1)
        throw UsageError(parsed.positional.isEmpty() ? "missing the statement"
                                                     : "give the statement as one argument");

    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(file, input.errorString()).toStdString());
    const r20module::ConnectionText text(QString::fromUtf8(input.readAll()));

    data::TGlobal_Library library;
    db::Connection &connection = library.DBXConnection;
    text.applyTo(connection);
    connection.open();
    writeCsv(connection.query(parsed.positional.first()), io.out);
    return kOk;
}

} // namespace cli
