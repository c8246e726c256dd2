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
