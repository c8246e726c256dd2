// r20 sql --connection-file FILE [--max-rows N] "SELECT ..."
// Connects with the connection text's user and password and prints the query's rows as CSV,
// as they come: a block of rows at a time, never the whole result in memory. Beyond --max-rows
// rows (or kMaxOutputBytes of text) it stops with a message and exits 1.
// The statement is the caller's own, so the session is the user's alone: the module's role is
// not enabled (no role password is read) and no session set-up runs; the session may only
// read (on the embedded database writes, ATTACH, DETACH and VACUUM are refused; on Oracle only
// a query runs, in a read-only transaction). One statement at a time: text after its ';' is
// refused.

#include "cli/commands.h"
#include "db/csv.h"
#include "db/connection.h"
#include "db/sql_lexer.h"
#include "module/connection_text.h"

namespace cli {

namespace {

constexpr qint64 kDefaultMaxRows = 100000;
constexpr qint64 kMaxOutputBytes = qint64(1) << 30;

// Nothing but blanks, comments and semicolons.
bool isEmptyStatement(const QString &sql)
{
    for (const db::Token &token : db::tokenize(sql))
        if (!token.isBlank() && !token.isSymbol(u";"))
            return false;
    return true;
}

qint64 parseMaxRows(const Arguments &args)
{
    if (!args.isSet(QStringLiteral("max-rows")))
        return kDefaultMaxRows;
    const QString text = args.value(QStringLiteral("max-rows"));
    bool ok = false;
    const qint64 rows = text.toLongLong(&ok);
    if (!ok || rows < 1 || text.trimmed() != text)
        usage(Text::tr("--max-rows needs a whole number of 1 or more, not \"%1\"").arg(text));
    return rows;
}

// Prints the rows as they arrive; false once a limit is passed (the row past it not printed).
class CsvPrinter {
public:
    CsvPrinter(QTextStream &out, qint64 maxRows) : out_(out), maxRows_(maxRows) {}

    bool block(const db::DataSet &rows)
    {
        if (!headerDone_)
            print(csvHeaderLine(rows.fields()));
        headerDone_ = true;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QString line = csvRowLine(rows.row(r));
            if (printed_ == maxRows_ || bytes_ + line.size() > kMaxOutputBytes) {
                stopped_ = true;
                break;
            }
            print(line);
            ++printed_;
        }
        out_.flush();
        return !stopped_;
    }
    bool stopped() const { return stopped_; }
    qint64 printed() const { return printed_; }

private:
    void print(const QString &line)
    {
        out_ << line;
        bytes_ += line.size();
    }

    QTextStream &out_;
    qint64 maxRows_;
    qint64 printed_ = 0, bytes_ = 0;
    bool headerDone_ = false, stopped_ = false;
};

int runSql(const Arguments &args, Io &io)
{
    const QString file = args.required(QStringLiteral("connection-file"), Text::tr("FILE"));
    const QStringList positional = args.positional();
    if (positional.size() != 1)
        usage(positional.isEmpty() ? Text::tr("missing the statement")
                                   : Text::tr("give the statement as one argument"));
    if (isEmptyStatement(positional.first()))
        usage(Text::tr("the statement is empty"));
    const qint64 maxRows = parseMaxRows(args);

    db::Connection connection;
    r20module::ConnectionText::fromFile(file).applyTo(connection);
    connection.setReadOnly(true);
    connection.open();
    CsvPrinter printer(io.out, maxRows);
    connection.queryBlocks(positional.first(), {},
                           [&](const db::DataSet &rows) { return printer.block(rows); });
    if (!printer.stopped())
        return kOk;
    if (printer.printed() == maxRows)
        io.err << "r20 sql: "
               << Text::tr("stopped after %1 rows: the result has more (--max-rows %2)")
                      .arg(printer.printed())
                      .arg(maxRows)
               << "\n";
    else
        io.err << "r20 sql: "
               << Text::tr("stopped after %1 rows: the next would pass %2 bytes of text")
                      .arg(printer.printed())
                      .arg(kMaxOutputBytes)
               << "\n";
    return kFailed;
}

} // namespace

Command sqlCommand()
{
    return {QStringLiteral("sql"),
            Text::tr("Runs a query with the user's own rights (not the module's role) and "
                     "prints its rows as CSV."),
            Text::tr("SQL"),
            {QCommandLineOption(QStringLiteral("connection-file"), Text::tr("The connection text."),
                                Text::tr("FILE")),
             QCommandLineOption(QStringLiteral("max-rows"),
                                Text::tr("Stops after N rows (default 100000)."), Text::tr("N"))},
            runSql};
}

} // namespace cli
