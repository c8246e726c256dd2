// r20 trace-window --connection-file FILE [START] shows the trace dialog on the start.
// r20 trace --connection-file FILE START [--direction forward|backward|both]
//           [--csv DIR] [--pdf FILE|DIR [--pdf-a]] [--xlsx FILE|DIR]
// START is one of --carcass DATE,SEQ, --slaughter-lot DATE,N, --code TEXT, --certificate TEXT,
// --order N, --box N, --sales-order N. Connects as the module does, runs the trace and writes,
// with --csv, rastreio.csv (one row per event), balanco.csv (one per order) and achados.csv
// (one per finding); with --pdf the trace report; with --xlsx the workbook. A start that names
// nothing is said in one line; the outputs are still written, empty but for that line.

#include "cli/commands.h"
#include "db/csv.h"
#include "cli/report_options.h"
#include "data/global_library.h"
#include "files/private_files.h"
#include "plaintext/module_locale.h"
#include "reports/trace/output/trace_report.h"
#include "reports/trace/output/trace_tables.h"
#include "reports/trace/output/trace_workbook.h"
#include "reports/trace/request/trace_request.h"
#include "reports/trace/window/trace_dialog.h"
#include "forms/qt_translation.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {

const char *const kStarts[] = {"carcass", "slaughter-lot", "code",       "certificate",
                               "order",   "box",           "sales-order"};

// A whole number of 1 or more, written plainly.
std::int64_t parseNumber(const QString &option, const QString &text)
{
    const std::optional<std::int64_t> n = trace::parseStartNumber(text);
    if (!n)
        usage(QStringLiteral("--%1 needs a whole number of 1 or more, not \"%2\"").arg(option, text));
    return *n;
}

// DATE,N: a slaughter day and a number.
std::pair<QDate, std::int64_t> parseDayAndNumber(const QString &option, const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        usage(QStringLiteral("--%1 takes DATE,N, not \"%2\"").arg(option, text));
    return {parseDate(option, parts[0]), parseNumber(option, parts[1])};
}

QString parseText(const QString &option, const QString &text)
{
    if (text.trimmed().isEmpty())
        usage(QStringLiteral("--%1 needs a text").arg(option));
    return text.trimmed();
}

trace::Direction parseDirection(const QString &text)
{
    if (text.isEmpty() || text == u"both")
        return trace::Direction::Both;
    if (text == u"forward")
        return trace::Direction::Forward;
    if (text == u"backward")
        return trace::Direction::Backward;
    usage(QStringLiteral("--direction: \"%1\" is none of forward, backward, both").arg(text));
}

// The start the options give; none when `optional` and no start option is given.
std::optional<trace::TraceStart> parseStart(const Arguments &args, bool optional = false)
{
    QString given;
    for (const char *name : kStarts) {
        if (!args.isSet(QLatin1String(name)))
            continue;
        if (!given.isEmpty())
            usage(QStringLiteral("--%1 and --%2: give one start").arg(given, QLatin1String(name)));
        given = QLatin1String(name);
    }
    if (given.isEmpty() && optional)
        return std::nullopt;
    if (given.isEmpty())
        usage(QStringLiteral("missing a start: --carcass, --slaughter-lot, --code, --certificate, "
                             "--order, --box or --sales-order"));
    const QString value = args.value(given);
    trace::TraceStart start;
    if (given == u"carcass") {
        const auto [day, n] = parseDayAndNumber(given, value);
        start = trace::TraceStart::carcass(day, n);
    } else if (given == u"slaughter-lot") {
        const auto [day, n] = parseDayAndNumber(given, value);
        start = trace::TraceStart::slaughterLot(day, n);
    } else if (given == u"code") {
        start = trace::TraceStart::code(parseText(given, value));
    } else if (given == u"certificate") {
        start = trace::TraceStart::certificate(parseText(given, value));
    } else if (given == u"order") {
        start = trace::TraceStart::order(parseNumber(given, value));
    } else if (given == u"box") {
        start = trace::TraceStart::box(parseNumber(given, value));
    } else {
        start = trace::TraceStart::salesOrder(parseNumber(given, value));
    }
    return start.towards(parseDirection(args.value(QStringLiteral("direction"))));
}

// rastreio.pdf / rastreio.xlsx in a folder; the path itself otherwise.
QString outputFile(const QString &path, const QString &suffix)
{
    return QFileInfo(path).isDir() ? QDir(path).filePath(QStringLiteral("rastreio") + suffix) : path;
}

void writeCsvFiles(const trace::TraceResult &result, const QString &dirPath, Io &io)
{
    files::makePrivateFolders(dirPath);
    for (const trace::TraceTable &table : trace::traceTables(result)) {
        QStringList header;
        for (const trace::TraceColumn &c : table.columns)
            header << c.field;
        db::CsvOutput csv(QDir(dirPath).filePath(table.csvFile), header);
        for (const std::vector<db::Value> &row : table.rows) {
            QStringList fields;
            for (const db::Value &v : row)
                fields << db::csvCell(v);
            csv.line(fields);
        }
        csv.commit();
        io.out << table.csvFile << ": " << table.rows.size() << " rows\n";
    }
}

int runTrace(const Arguments &args, Io &io)
{
    const QString connectionFile =
        args.required(QStringLiteral("connection-file"), QStringLiteral("FILE"));
    const trace::TraceStart start = *parseStart(args);
    const QString csvDir = args.value(QStringLiteral("csv"));
    const QString pdf = args.value(QStringLiteral("pdf"));
    const QString xlsx = args.value(QStringLiteral("xlsx"));
    if (csvDir.isEmpty() && pdf.isEmpty() && xlsx.isEmpty())
        usage(QStringLiteral("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    if (args.isSet(QStringLiteral("pdf-a")) && pdf.isEmpty())
        usage(QStringLiteral("--pdf-a goes with --pdf FILE"));
    if (!pdf.isEmpty() && !xlsx.isEmpty() &&
        QFileInfo(outputFile(pdf, ".pdf")).absoluteFilePath() ==
            QFileInfo(outputFile(xlsx, ".xlsx")).absoluteFilePath())
        usage(QStringLiteral("--pdf and --xlsx name the same file %1").arg(pdf));

    data::TGlobal_Library library;
    openConnection(library, connectionFile);
    db::Connection &connection = library.DBXConnection;
    const trace::TraceResult result = trace::runTrace(connection, start);
    if (result.empty())
        io.err << result.message() << "\n";
    io.out << trace::summaryText(result, plaintext::moduleLocale()) << " (" << result.statements()
           << " instruções)\n";
    if (!csvDir.isEmpty())
        writeCsvFiles(result, csvDir, io);
    if (!pdf.isEmpty()) {
        const QString file = outputFile(pdf, QStringLiteral(".pdf"));
        trace::TraceReport(result, trace::reportContextOf(connection))
            .exportPdf(file, args.isSet(QStringLiteral("pdf-a")));
        io.out << file << ": written\n";
    }
    if (!xlsx.isEmpty()) {
        const QString file = outputFile(xlsx, QStringLiteral(".xlsx"));
        trace::writeTraceWorkbook(file, result);
        io.out << file << ": written\n";
    }
    return kOk;
}

// The connection and start options, shared by r20 trace and r20 trace-window.
QList<QCommandLineOption> startOptions()
{
    const auto option = [](const char *name, const char *help, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString::fromUtf8(help),
                                  QLatin1String(valueName));
    };
    return {
        option("connection-file",
               "The connection text (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY).", "FILE"),
        option("carcass", "Starts from a carcass: slaughter date and kill number.", "DATE,SEQ"),
        option("slaughter-lot", "Starts from a slaughter lot: slaughter date and lot number.",
               "DATE,N"),
        option("code", "Starts from a traceability code as the entries print it.", "TEXT"),
        option("certificate", "Starts from a sanitary certificate.", "TEXT"),
        option("order", "Starts from a production order (ID_TABELA_PCP).", "N"),
        option("box", "Starts from a box or quarter lot (ID_LOTE_ENTRADA, the label's number).", "N"),
        option("sales-order", "Starts from a sales order (ID_ORDEM_VENDA).", "N"),
        option("direction", "forward, backward or both (the default).", "WAY"),
    };
}

int runTraceWindow(const Arguments &args, Io &)
{
    const QString connectionFile =
        args.required(QStringLiteral("connection-file"), QStringLiteral("FILE"));
    const std::optional<trace::TraceStart> start = parseStart(args, true);
    data::TGlobal_Library library;
    openConnection(library, connectionFile);
    forms::QtTranslation qtTexts; // Qt's own dialogs in Portuguese, as in the module
    qtTexts.install();
    trace::TF_Rastreio dialog(library.DBXConnection);
    if (start)
        dialog.setStart(*start);
    dialog.exec();
    return kOk;
}

} // namespace

Command traceWindowCommand()
{
    return {QStringLiteral("trace-window"),
            QStringLiteral("Shows the trace dialog (Rastreio), on a start when one is given."),
            QString(),
            startOptions(),
            runTraceWindow,
            true};
}

Command traceCommand()
{
    const auto option = [](const char *name, const char *help, const char *valueName = nullptr) {
        return valueName ? QCommandLineOption(QLatin1String(name), QString::fromUtf8(help),
                                              QLatin1String(valueName))
                         : QCommandLineOption(QLatin1String(name), QString::fromUtf8(help));
    };
    const QList<QCommandLineOption> options =
        startOptions() +
        QList<QCommandLineOption>{
            option("csv", "Writes rastreio.csv, balanco.csv and achados.csv into DIR.", "DIR"),
            option("pdf", "Writes the trace report as PDF; into a folder as rastreio.pdf.", "FILE|DIR"),
            option("pdf-a", "Writes the PDF as PDF/A-1b."),
            option("xlsx", "Writes the trace as an Excel workbook; into a folder as rastreio.xlsx.",
                   "FILE|DIR"),
        };
    return {QStringLiteral("trace"),
            QStringLiteral("Traces a carcass, a slaughter lot, a code, a certificate, an order, a box "
                           "or a sales order forward and backward, with the mass balance."),
            QString(), options, runTrace};
}

} // namespace cli
