// r20 export --connection-file FILE [filters] [--csv DIR] [--pdf FILE [--pdf-a]]
// Connects as the module does (the data module's connection and session set-up), runs the
// report's request on the filters and writes, with --csv, relatorio.csv (the main data set),
// entradas.csv and entradas_habilitacao.csv (both entries data sets of every order of the
// main data set, on that order's first production date, the order first), and with --pdf the
// report itself, as the window prints it (PDF/A-1b with --pdf-a).
// Defaults are the window's: production range today to today and on, slaughter range
// yesterday and off, all piece types, signatures on; today is the server's date.

#include "cli/export_command.h"

#include "cli/csv.h"
#include "data/global_library.h"
#include "data/shared_queries.h"
#include "module/connection_text.h"
#include "reports/r20/report_context.h"
#include "reports/r20/report_data.h"
#include "reports/r20/report_generator.h"
#include "reports/r20/request_keys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace cli {

namespace {

const char *const kExportUsage =
    "export --connection-file FILE [--csv DIR] [--pdf FILE [--pdf-a]] [--line N]\n"
    "             [--production FROM TO]\n"
    "             [--no-production-dates] [--slaughter FROM TO]\n"
    "             [--pieces traseiro,ponta,dianteiro|none] [--orders N,N...]\n"
    "             [--destinations XX,YY...] [--product N] [--group-entries] [--no-signatures]\n"
    "             [--us-lot]   (dates YYYY-MM-DD)";

struct Range {
    QDate from, to;
};

struct ExportOptions {
    QString connectionFile;
    QString csvDir;
    QString pdfFile;
    bool pdfA = false;
    std::optional<Range> production, slaughter;
    r20::ReportFilters filters;   // everything but the dates
};

[[noreturn]] void usage(const QString &message)
{
    throw UsageError(message.toStdString());
}

QDate parseDate(const QString &option, const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!form.match(text).hasMatch() || !date.isValid())
        usage(QStringLiteral("%1: \"%2\" is not a date written YYYY-MM-DD").arg(option, text));
    return date;
}

int parseCode(const QString &option, const QString &text)
{
    const std::optional<std::int32_t> n = r20::parseOrderNumber(text);
    if (!n || *n < 0 || text.trimmed() != text)
        usage(QStringLiteral("%1 needs a whole number of 0 or more, not \"%2\"").arg(option, text));
    return *n;
}

// A comma-separated list whose items are all non-empty.
QStringList parseList(const QString &option, const QString &text)
{
    const QStringList items = text.split(u',');
    for (const QString &item : items)
        if (item.trimmed().isEmpty())
            usage(QStringLiteral("%1 needs a comma-separated list without empty items").arg(option));
    return items;
}

void parsePieces(const QString &text, r20::ReportFilters &f)
{
    f.traseiro = f.pontaAgulha = f.dianteiro = false;
    if (text == u"none")
        return;
    for (const QString &piece : parseList(QStringLiteral("--pieces"), text)) {
        if (piece == u"traseiro")
            f.traseiro = true;
        else if (piece == u"ponta")
            f.pontaAgulha = true;
        else if (piece == u"dianteiro")
            f.dianteiro = true;
        else
            usage(QStringLiteral("--pieces: \"%1\" is none of traseiro, ponta, dianteiro, none")
                      .arg(piece));
    }
}

QString parseOrders(const QString &text)
{
    QStringList orders = parseList(QStringLiteral("--orders"), text);
    for (const QString &order : orders)
        if (!r20::parseOrderNumber(order) || order.trimmed() != order)
            usage(QStringLiteral("--orders: \"%1\" is not a whole number").arg(order));
    return orders.join(u'\n');
}

ExportOptions parseOptions(const QStringList &args)
{
    // Options and the number of values each takes.
    static const std::map<QString, int> arity = {
        {"connection-file", 1}, {"csv", 1}, {"pdf", 1}, {"pdf-a", 0}, {"line", 1}, {"production", 2},
        {"no-production-dates", 0}, {"slaughter", 2}, {"pieces", 1}, {"orders", 1},
        {"destinations", 1}, {"product", 1}, {"group-entries", 0}, {"no-signatures", 0},
        {"us-lot", 0}};
    std::map<QString, QStringList> given;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const auto it = arg.startsWith(u"--") ? arity.find(arg.mid(2)) : arity.end();
        if (it == arity.end())
            usage(arg.startsWith(u"--") ? QStringLiteral("unknown option %1").arg(arg)
                                        : QStringLiteral("unexpected argument \"%1\"").arg(arg));
        if (given.count(it->first))
            usage(QStringLiteral("option %1 given twice").arg(arg));
        if (i + it->second >= args.size())
            usage(QStringLiteral("option %1 needs %2 value(s)").arg(arg).arg(it->second));
        given[it->first] = args.mid(i + 1, it->second);
        i += it->second;
    }
    const auto has = [&](const char *name) { return given.count(QLatin1String(name)) > 0; };
    const auto value = [&](const char *name, int index = 0) {
        return given.at(QLatin1String(name)).at(index);
    };

    ExportOptions o;
    if (!has("connection-file"))
        usage(QStringLiteral("missing --connection-file FILE"));
    if (!has("csv") && !has("pdf"))
        usage(QStringLiteral("missing --csv DIR or --pdf FILE"));
    if (has("pdf-a") && !has("pdf"))
        usage(QStringLiteral("--pdf-a goes with --pdf FILE"));
    o.connectionFile = value("connection-file");
    if (has("csv"))
        o.csvDir = value("csv");
    if (has("pdf"))
        o.pdfFile = value("pdf");
    o.pdfA = has("pdf-a");
    r20::ReportFilters &f = o.filters;
    const auto range = [&](const char *name) -> std::optional<Range> {
        if (!has(name))
            return std::nullopt;
        const QString option = QStringLiteral("--") + QLatin1String(name);
        return Range{parseDate(option, value(name, 0)), parseDate(option, value(name, 1))};
    };
    o.production = range("production");
    o.slaughter = range("slaughter");
    f.filterProductionDates = !has("no-production-dates");
    f.filterSlaughterDates = has("slaughter");
    if (has("line"))
        f.line = parseCode(QStringLiteral("--line"), value("line"));
    if (has("product"))
        f.product = parseCode(QStringLiteral("--product"), value("product"));
    if (has("pieces"))
        parsePieces(value("pieces"), f);
    if (has("orders"))
        f.ordersText = parseOrders(value("orders"));
    if (has("destinations"))
        f.destinationsText = parseList(QStringLiteral("--destinations"), value("destinations")).join(u'\n');
    f.groupEntriesByQualification = has("group-entries");
    f.showSignatures = !has("no-signatures");
    f.breakByUsLot = has("us-lot");
    return o;
}

// The window's default dates come from the server's clock.
void applyDates(const ExportOptions &o, const QDate &today, r20::ReportFilters &f)
{
    const Range production = o.production.value_or(Range{today, today});
    const Range slaughter = o.slaughter.value_or(Range{today.addDays(-1), today.addDays(-1)});
    f.productionFrom = production.from;
    f.productionTo = production.to;
    f.slaughterFrom = slaughter.from;
    f.slaughterTo = slaughter.to;
}

void connect(data::TGlobal_Library &library, const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2")
                                     .arg(file, input.errorString()).toStdString());
    const r20module::ConnectionText text(QString::fromUtf8(input.readAll()));
    db::Connection &connection = library.DBXConnection;
    text.applyTo(connection);
    connection.open();
}

// A CSV field: dates as YYYY-MM-DD (with the time only when they have one), numbers with
// a dot, text as it is (quoted when needed).
QString field(const db::Value &value)
{
    if (value.kind() == db::Kind::DateTime && !value.toDateTime().hasTime())
        return value.toDateTime().date().toString(Qt::ISODate);
    return csvField(value);
}

class CsvFile {
public:
    CsvFile(const QString &path, const QStringList &header) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                         .arg(path, file_.errorString()).toStdString());
        out_.setDevice(&file_);
        out_.setEncoding(QStringConverter::Utf8);
        line(header);
    }
    void line(const QStringList &fields) { out_ << fields.join(u',') << '\n'; }
    // Every row of the data set, after the leading fields.
    void rows(const db::DataSet &data, const QStringList &leading = {})
    {
        for (int r = 0; r < data.recordCount(); ++r) {
            QStringList fields = leading;
            for (int c = 0; c < data.fieldCount(); ++c)
                fields << field(data.at(r, c));
            line(fields);
        }
    }
    void commit()
    {
        out_.flush();
        if (!file_.commit())
            throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                         .arg(file_.fileName(), file_.errorString()).toStdString());
    }

private:
    QSaveFile file_;
    QTextStream out_;
};

QStringList header(const db::DataSet &data, const QStringList &leading = {})
{
    QStringList names = leading;
    for (const db::Field &f : data.fields())
        names << f.name;
    return names;
}

void writeCsvFiles(r20::ReportData &data, const QString &dirPath)
{
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error(QStringLiteral("cannot create %1").arg(dirPath).toStdString());
    db::DataSet &main = data.relatorio();
    CsvFile relatorio(dir.filePath(QStringLiteral("relatorio.csv")), header(main));
    relatorio.rows(main);
    const QStringList op = {QStringLiteral("OP")};
    CsvFile entradas(dir.filePath(QStringLiteral("entradas.csv")), header(data.relEntradas(), op));
    CsvFile porHabilitacao(dir.filePath(QStringLiteral("entradas_habilitacao.csv")),
                           header(data.relEntrTotalPorHabilit(), op));
    // As the report does: once per order section, with the section's first row.
    for (int r = 0; r < main.recordCount(); ++r) {
        main.moveTo(r);
        const db::Value order = main.value(u"OP");
        if (r > 0 && main.at(r - 1, main.fieldIndex(u"OP")) == order)
            continue;
        data.openEntries(order.toDouble(), main.value(u"DATA_PRODUCAO").toDateTime().date());
        entradas.rows(data.relEntradas(), {field(order)});
        porHabilitacao.rows(data.relEntrTotalPorHabilit(), {field(order)});
    }
    relatorio.commit();
    entradas.commit();
    porHabilitacao.commit();
}

} // namespace

Command exportCommand()
{
    return {QStringLiteral("export"), QString::fromLatin1(kExportUsage),
            QStringLiteral("run the report's request; write its data sets as CSV files, the report as PDF"),
            runExport};
}

int runExport(const QStringList &args, Io &io)
{
    const ExportOptions options = parseOptions(args);
    data::TGlobal_Library library;
    connect(library, options.connectionFile);
    db::Connection &connection = library.DBXConnection;

    r20::ReportFilters filters = options.filters;
    applyDates(options, data::DataHoraServidor(connection).date(), filters);
    r20::FormFlags flags;
    r20::applyDateSwitches(filters, flags);
    r20::ReportData data(connection);
    data.run(filters, flags);
    if (!options.csvDir.isEmpty()) {
        writeCsvFiles(data, options.csvDir);
        io.out << "relatorio.csv: " << data.relatorio().recordCount() << " rows\n";
    }
    if (!options.pdfFile.isEmpty()) {
        r20::exportPdf(options.pdfFile, data.relatorio(), r20::reportContext(connection, filters, flags),
                       r20::reportServices(data, connection), options.pdfA);
        io.out << options.pdfFile << ": written\n";
    }
    return kOk;
}

} // namespace cli
