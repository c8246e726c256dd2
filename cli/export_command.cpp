// r20 export --connection-file FILE [filters] [--csv DIR] [--pdf FILE|DIR [--pdf-a]] [--xlsx FILE|DIR]
// Connects as the module does (the data module's connection and session set-up), runs the
// report's request on the filters and writes, with --csv, relatorio.csv (the main data set),
// entradas.csv and entradas_habilitacao.csv (both entries data sets of every order of the
// main data set, on that order's first production date, the order first), and with --pdf the
// report itself, as the window prints it (PDF/A-1b with --pdf-a), and with --xlsx the report as
// a workbook. The CSV folder also gets rendimento.csv, the yield of every order section.
// The filters and their defaults are those of report_options.h. On a terminal, one line on
// the error stream says what it is doing (the request, the pages of the PDF so far), unless
// --quiet.

#include "cli/export_command.h"

#include "cli/csv.h"
#include "cli/progress.h"
#include "cli/report_options.h"
#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/section_entries.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/output/report_workbook.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_file_name.h"
#include "reports/r20/output/yield.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace cli {

namespace {

struct ExportOptions {
    ReportOptions report;
    QString csvDir;
    QString pdfFile;
    QString xlsxFile;
    bool pdfA = false;
    bool quiet = false;
};

// The files written into the --csv folder.
const QString kCsvFiles[] = {QStringLiteral("relatorio.csv"), QStringLiteral("entradas.csv"),
                             QStringLiteral("entradas_habilitacao.csv")};

// Where a path lands: its folder with links and ".." resolved when it exists, and its name.
QString landing(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + u'/' + info.fileName();
}

// Two outputs on one path would both say "written" and one of them would be lost. A folder
// given to --pdf or --xlsx (the --csv folder too, created before them) gets a file named after
// the report, which no other output has.
void refuseSharedPaths(const ExportOptions &o)
{
    std::map<QString, QString> claimed; // landing -> option
    const auto claim = [&](const QString &path, const QString &option) {
        const auto [it, added] = claimed.emplace(landing(path), option);
        if (!added)
            usage(Text::tr("--%1 and --%2 name the same file %3").arg(it->second, option, path));
    };
    if (!o.csvDir.isEmpty()) {
        for (const QString &name : kCsvFiles)
            claim(QDir(o.csvDir).filePath(name), QStringLiteral("csv"));
    }
    const QString csvFolder = o.csvDir.isEmpty() ? QString() : landing(o.csvDir);
    for (const auto &[path, option] :
         {std::pair{o.pdfFile, QStringLiteral("pdf")}, std::pair{o.xlsxFile, QStringLiteral("xlsx")}}) {
        if (!path.isEmpty() && !QFileInfo(path).isDir() && landing(path) != csvFolder)
            claim(path, option);
    }
}

ExportOptions parseOptions(const Arguments &args)
{
    const auto has = [&](const char *name) { return args.isSet(QLatin1String(name)); };
    if (!has("csv") && !has("pdf") && !has("xlsx"))
        usage(Text::tr("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    if (has("pdf-a") && !has("pdf"))
        usage(Text::tr("--pdf-a goes with --pdf FILE"));
    ExportOptions o;
    o.report = reportOptions(args);
    o.csvDir = args.value(QStringLiteral("csv"));
    o.pdfFile = args.value(QStringLiteral("pdf"));
    o.xlsxFile = args.value(QStringLiteral("xlsx"));
    o.pdfA = has("pdf-a");
    o.quiet = has("quiet");
    refuseSharedPaths(o);
    return o;
}

// A file named after the report and its dates when `path` is an existing folder, for example
// R20_2026-11-15_2026-12-15.pdf; `path` itself otherwise.
QString outputFile(const QString &path, const r20::ReportFilters &f, const QString &suffix)
{
    if (!QFileInfo(path).isDir())
        return path;
    return QDir(path).filePath(r20::reportFileName(f, suffix));
}

// A CSV field: dates as YYYY-MM-DD (with the time only when they have one), numbers with
// a dot, text as it is (quoted when needed) unless a spreadsheet would run it as a formula.
QString field(const db::Value &value)
{
    if (value.kind() == db::Kind::DateTime && !value.toDateTime().hasTime())
        return value.toDateTime().date().toString(Qt::ISODate);
    if (value.isText())
        return csvSpreadsheetText(value.toString());
    return csvField(value);
}

// A CSV file that appears only when complete. Each line is written as bytes and checked: a
// text stream would drop the rest of a partly written block (a full disk) without an error.
class CsvFile {
public:
    CsvFile(const QString &path, const QStringList &header) : file_(path) { line(header); }
    void line(const QStringList &fields)
    {
        const QByteArray bytes = (fields.join(u',') + u'\n').toUtf8();
        if (file_.write(bytes) != bytes.size())
            throw errors::ModuleError(errors::Message::CannotWriteFileBecause,
                                      {file_.path(), file_.errorString()});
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
    void commit() { file_.commit(); }

private:
    files::OutputFile file_;
};

QStringList header(const db::DataSet &data, const QStringList &leading = {})
{
    QStringList names = leading;
    for (const db::Field &f : data.fields())
        names << f.name;
    return names;
}

void writeCsvFiles(const r20::ReportResult &result, const QString &dirPath)
{
    files::makePrivateFolders(dirPath);
    const QDir dir(dirPath);
    const db::DataSet main = result.rows();
    CsvFile relatorio(dir.filePath(kCsvFiles[0]), header(main));
    relatorio.rows(main);
    const QStringList op = {QStringLiteral("OP")};
    const r20::EntriesData none = result.entries(0, QDate()); // the columns, without a section
    CsvFile entradas(dir.filePath(kCsvFiles[1]), header(none.detailed, op));
    CsvFile porHabilitacao(dir.filePath(kCsvFiles[2]), header(none.byQualification, op));
    // As the report does: once per order section, with the section's first row.
    for (const r20::OrderSection &section : result.sections()) {
        const r20::EntriesData entries = result.entries(section.op, section.productionDate);
        const QString order = field(main.at(section.firstRow, main.fieldIndex(u"OP")));
        entradas.rows(entries.detailed, {order});
        porHabilitacao.rows(entries.byQualification, {order});
    }
    relatorio.commit();
    entradas.commit();
    porHabilitacao.commit();
}

// rendimento.csv: one line per order section, as the yield summary prints it; kilograms with
// three decimals, the rendimento with one, empty when nothing entered.
void writeYieldCsv(const r20::ReportResult &result, const r20::ReportFilters &filters,
                   const QString &dirPath)
{
    const r20::RequestYield yield = r20::requestYield(result, filters);
    CsvFile csv(QDir(dirPath).filePath(QStringLiteral("rendimento.csv")),
                {QStringLiteral("OP"), QStringLiteral("DATA_PRODUCAO"), QStringLiteral("LINHA"),
                 QStringLiteral("ENTRADA_KG"), QStringLiteral("PRODUCAO_KG"),
                 QStringLiteral("RENDIMENTO_PCT")});
    for (const r20::SectionYield &s : yield.sections)
        csv.line({field(db::Value::real(s.op)),
                  s.productionDate.isValid() ? s.productionDate.toString(Qt::ISODate) : QString(),
                  field(db::Value::text(s.line)), QString::number(s.entered, 'f', 3),
                  QString::number(s.produced, 'f', 3),
                  s.percent ? QString::number(*s.percent, 'f', 1) : QString()});
    csv.commit();
}

} // namespace

Command exportCommand()
{
    QList<QCommandLineOption> options = filterOptions();
    options
        << QCommandLineOption(
               QStringLiteral("csv"),
               Text::tr("Writes relatorio.csv, entradas.csv and entradas_habilitacao.csv into DIR."),
               Text::tr("DIR"))
        << QCommandLineOption(QStringLiteral("pdf"),
                              Text::tr("Writes the report as PDF; into a folder as R20_FROM_TO.pdf."),
                              Text::tr("FILE|DIR"))
        << QCommandLineOption(QStringLiteral("pdf-a"), Text::tr("Writes the PDF as PDF/A-1b."))
        << QCommandLineOption(
               QStringLiteral("xlsx"),
               Text::tr("Writes the report as an Excel workbook; into a folder as R20_FROM_TO.xlsx."),
               Text::tr("FILE|DIR"))
        << QCommandLineOption(QStringLiteral("quiet"), Text::tr("Shows no progress on the terminal."));
    return {QStringLiteral("export"),
            Text::tr("Runs the report's request and writes its data as CSV, the report as PDF or "
                     "as a workbook."),
            QString(), options, runExport};
}

int runExport(const Arguments &args, Io &io)
{
    const ExportOptions options = parseOptions(args);
    Progress progress(io.err, Progress::onTerminal() && !options.quiet);
    const auto written = [&](const QString &line) {
        progress.clear();
        io.out << line << "\n";
        io.out.flush();
    };
    progress.show(Text::tr("Running the request..."));
    ReportRequest request(options.report);
    const r20::ReportResult &result = request.result();
    std::optional<r20::ReportContext> context; // what the PDF and the workbook both print
    const auto reportContext = [&]() -> const r20::ReportContext & {
        if (!context)
            context = request.context();
        return *context;
    };
    if (!options.csvDir.isEmpty()) {
        progress.show(Text::tr("Writing the CSV files..."));
        writeCsvFiles(result, options.csvDir);
        writeYieldCsv(result, request.filters(), options.csvDir);
        written("relatorio.csv: " + Text::tr("%1 rows").arg(result.rows().recordCount()));
    }
    if (!options.pdfFile.isEmpty()) {
        const QString pdf = outputFile(options.pdfFile, request.filters(), QStringLiteral(".pdf"));
        db::DataSet rows = result.rows();
        progress.show(Text::tr("PDF: laying out the first page..."));
        r20::exportPdf(pdf, rows, reportContext(), request.services(), options.pdfA, [&](int pages) {
            progress.update(Text::tr("PDF: %1 pages written").arg(pages));
        });
        written(Text::tr("%1: written").arg(pdf));
    }
    if (!options.xlsxFile.isEmpty()) {
        const QString xlsx = outputFile(options.xlsxFile, request.filters(), QStringLiteral(".xlsx"));
        progress.show(Text::tr("Writing the workbook..."));
        r20::writeWorkbook(xlsx, result, reportContext());
        written(Text::tr("%1: written").arg(xlsx));
    }
    return kOk;
}

} // namespace cli
