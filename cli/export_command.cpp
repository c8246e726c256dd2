// r20 export --connection-file FILE [filters] [--csv DIR] [--pdf FILE [--pdf-a]]
// Connects as the module does (the data module's connection and session set-up), runs the
// report's request on the filters and writes, with --csv, relatorio.csv (the main data set),
// entradas.csv and entradas_habilitacao.csv (both entries data sets of every order of the
// main data set, on that order's first production date, the order first), and with --pdf the
// report itself, as the window prints it (PDF/A-1b with --pdf-a).
// The filters and their defaults are those of report_options.h.

#include "cli/export_command.h"

#include "cli/csv.h"
#include "cli/report_options.h"
#include "reports/r20/report_data.h"
#include "reports/r20/report_generator.h"
#include "reports/r20/report_workbook.h"
#include "reports/r20/report_context.h"

#include <QDir>
#include <QSaveFile>

namespace cli {

namespace {

QString exportUsage()
{
    return QStringLiteral("export --connection-file FILE [--csv DIR] [--pdf FILE [--pdf-a]] [--xlsx FILE]\n"
                          "             ")
        + QLatin1String(kFilterUsage);
}

struct ExportOptions {
    ReportOptions report;
    QString csvDir;
    QString pdfFile;
    QString xlsxFile;
    bool pdfA = false;
};

ExportOptions parseOptions(const QStringList &args)
{
    const OptionValues given(args, {{"csv", 1}, {"pdf", 1}, {"xlsx", 1}, {"pdf-a", 0}});
    given.require("connection-file", "FILE");
    if (!given.has("csv") && !given.has("pdf") && !given.has("xlsx"))
        usage(QStringLiteral("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    if (given.has("pdf-a") && !given.has("pdf"))
        usage(QStringLiteral("--pdf-a goes with --pdf FILE"));
    ExportOptions o;
    if (given.has("csv"))
        o.csvDir = given.value("csv");
    if (given.has("pdf"))
        o.pdfFile = given.value("pdf");
    if (given.has("xlsx"))
        o.xlsxFile = given.value("xlsx");
    o.pdfA = given.has("pdf-a");
    o.report = reportOptions(given);
    return o;
}

// A CSV field: dates as YYYY-MM-DD (with the time only when they have one), numbers with
// a dot, text as it is (quoted when needed).
QString field(const db::Value &value)
{
    if (value.kind() == db::Kind::DateTime && !value.toDateTime().hasTime())
        return value.toDateTime().date().toString(Qt::ISODate);
    return csvField(value);
}

// A CSV file that appears only when complete. Each line is written as bytes and checked: a
// text stream would drop the rest of a partly written block (a full disk) without an error.
class CsvFile {
public:
    CsvFile(const QString &path, const QStringList &header) : file_(path)
    {
        if (!file_.open(QIODevice::WriteOnly))
            fail(file_.errorString());
        line(header);
    }
    void line(const QStringList &fields)
    {
        const QByteArray bytes = (fields.join(u',') + u'\n').toUtf8();
        if (file_.write(bytes) != bytes.size())
            fail(kWrittenInPart);
    }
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
        if (!file_.flush())
            fail(kWrittenInPart);
        if (!file_.commit())
            fail(file_.errorString());
    }

private:
    // What a short write says: Qt gives it no error text of its own (the disk is full, the
    // file too large).
    static constexpr const char *kWrittenInPart = "it could be written only in part";

    [[noreturn]] void fail(const QString &why)
    {
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(file_.fileName(), why).toStdString());
    }

    QSaveFile file_;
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
    for (const r20::OrderSection &section : r20::orderSections(main)) {
        data.openEntries(section.op, section.productionDate);
        const QString order = field(main.at(section.firstRow, main.fieldIndex(u"OP")));
        entradas.rows(data.relEntradas(), {order});
        porHabilitacao.rows(data.relEntrTotalPorHabilit(), {order});
    }
    relatorio.commit();
    entradas.commit();
    porHabilitacao.commit();
}

} // namespace

Command exportCommand()
{
    return {QStringLiteral("export"), exportUsage(),
            QStringLiteral("run the report's request; write its data sets as CSV files, the report as PDF"),
            runExport};
}

int runExport(const QStringList &args, Io &io)
{
    const ExportOptions options = parseOptions(args);
    ReportRequest request(options.report);
    r20::ReportData &data = request.data();
    if (!options.csvDir.isEmpty()) {
        writeCsvFiles(data, options.csvDir);
        io.out << "relatorio.csv: " << data.relatorio().recordCount() << " rows\n";
    }
    if (!options.pdfFile.isEmpty()) {
        r20::exportPdf(options.pdfFile, data.relatorio(), request.context(), request.services(),
                       options.pdfA);
        io.out << options.pdfFile << ": written\n";
    }
    if (!options.xlsxFile.isEmpty()) {
        r20::writeWorkbook(options.xlsxFile, data, request.context());
        io.out << options.xlsxFile << ": written\n";
    }
    return kOk;
}

} // namespace cli
