// r20 export --connection-file FILE [filters] [--csv DIR] [--pdf FILE|DIR [--pdf-a]] [--xlsx FILE|DIR]
// Connects as the module does (the data module's connection and session set-up), runs the
// report's request on the filters and writes, with --csv, relatorio.csv (the main data set),
// entradas.csv and entradas_habilitacao.csv (both entries data sets of every order of the
// main data set, on that order's first production date, the order first), and with --pdf the
// report itself, as the window prints it (PDF/A-1b with --pdf-a), and with --xlsx the report as
// a workbook. The CSV folder also gets rendimento.csv, the yield of every order section.
// The filters and their defaults are those of report_options.h.

#include "cli/export_command.h"

#include "cli/csv.h"
#include "cli/report_options.h"
#include "errors/error.h"
#include "files/folder_set.h"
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
#include <utility>
#include <vector>

namespace cli {

namespace {

struct ExportOptions {
    ReportOptions report;
    QString csvDir;
    QString pdfFile;
    QString xlsxFile;
    bool pdfA = false;
};

// The files written into the --csv folder, and the yield's.
const QString kCsvFiles[] = {QStringLiteral("relatorio.csv"), QStringLiteral("entradas.csv"),
                             QStringLiteral("entradas_habilitacao.csv")};
const QString kYieldCsv = QStringLiteral("rendimento.csv");

// Where a path lands: its folder with links and ".." resolved when it exists, and its name.
QString landing(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + u'/' + info.fileName();
}

// The files an export writes, each with the option that names it; a folder given to --pdf or
// --xlsx (the --csv folder too, created before them) gets a file named after the report and
// its dates.
struct Outputs {
    std::vector<std::pair<QString, QString>> files; // path, option
    QString pdf, xlsx;
};

Outputs resolveOutputs(const ExportOptions &o, const r20::ReportFilters &filters)
{
    Outputs out;
    QString csvFolder;
    if (!o.csvDir.isEmpty()) {
        csvFolder = landing(o.csvDir);
        for (const QString &name : kCsvFiles)
            out.files.emplace_back(QDir(o.csvDir).filePath(name), QStringLiteral("csv"));
        out.files.emplace_back(QDir(o.csvDir).filePath(kYieldCsv), QStringLiteral("csv"));
    }
    const auto target = [&](const QString &path, const QString &suffix) {
        if (path.isEmpty())
            return QString();
        const bool folder = QFileInfo(path).isDir() || landing(path) == csvFolder;
        return folder ? QDir(path).filePath(r20::reportFileName(filters, suffix)) : path;
    };
    out.pdf = target(o.pdfFile, QStringLiteral(".pdf"));
    out.xlsx = target(o.xlsxFile, QStringLiteral(".xlsx"));
    if (!out.pdf.isEmpty())
        out.files.emplace_back(out.pdf, QStringLiteral("pdf"));
    if (!out.xlsx.isEmpty())
        out.files.emplace_back(out.xlsx, QStringLiteral("xlsx"));
    return out;
}

// Two outputs on one path would both say "written" and one of them would be lost.
void refuseSharedPaths(const Outputs &outputs)
{
    std::map<QString, QString> claimed; // landing -> option
    for (const auto &[path, option] : outputs.files) {
        const auto [it, added] = claimed.emplace(landing(path), option);
        if (!added)
            usage(Text::tr("--%1 and --%2 name the same file %3").arg(it->second, option, path));
    }
}

ExportOptions parseOptions(const Arguments &args)
{
    const auto has = [&](const char *name) { return args.isSet(QLatin1String(name)); };
    if (!has("csv") && !has("pdf") && !has("xlsx"))
        usage(Text::tr("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    if (has("pdf-a") && !has("pdf"))
        usage(Text::tr("--pdf-a goes with --pdf FILE"));
    for (const char *name : {"csv", "pdf", "xlsx"})
        if (has(name) && args.value(QLatin1String(name)).isEmpty())
            usage(Text::tr("--%1 needs a file or folder name, not an empty one")
                      .arg(QLatin1String(name)));
    ExportOptions o;
    o.report = reportOptions(args);
    o.csvDir = args.value(QStringLiteral("csv"));
    o.pdfFile = args.value(QStringLiteral("pdf"));
    o.xlsxFile = args.value(QStringLiteral("xlsx"));
    o.pdfA = has("pdf-a");
    return o;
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
    CsvFile(const files::FolderSet &set, const QString &name, const QStringList &header)
        : file_(set.folder(), name, set.filePath(name), set.access())
    {
        line(header);
    }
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

void writeCsvFiles(const r20::ReportResult &result, const files::FolderSet &set)
{
    const db::DataSet main = result.rows();
    CsvFile relatorio(set, kCsvFiles[0], header(main));
    relatorio.rows(main);
    const QStringList op = {QStringLiteral("OP")};
    const r20::EntriesData none = result.entries(0, QDate()); // the columns, without a section
    CsvFile entradas(set, kCsvFiles[1], header(none.detailed, op));
    CsvFile porHabilitacao(set, kCsvFiles[2], header(none.byQualification, op));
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
                   const files::FolderSet &set)
{
    const r20::RequestYield yield = r20::requestYield(result, filters);
    CsvFile csv(set, kYieldCsv,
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
               Text::tr("FILE|DIR"));
    return {QStringLiteral("export"),
            Text::tr("Runs the report's request and writes its data as CSV, the report as PDF or "
                     "as a workbook."),
            QString(), options, runExport};
}

int runExport(const Arguments &args, Io &io)
{
    const ExportOptions options = parseOptions(args);
    for (const QString &warning : emptyRangeWarnings(options.report))
        io.err << "r20 export: " << warning << "\n";
    ReportRequest request(options.report);
    const r20::ReportResult &result = request.result();
    // The folders' file names hold the dates, known now.
    const Outputs outputs = resolveOutputs(options, request.filters());
    refuseSharedPaths(outputs);
    std::optional<r20::ReportContext> context; // what the PDF and the workbook both print
    const auto reportContext = [&]() -> const r20::ReportContext & {
        if (!context)
            context = request.context();
        return *context;
    };
    if (!options.csvDir.isEmpty()) {
        // The folder's files are replaced as one set: a reader sees the earlier or the new.
        files::FolderSet csv(options.csvDir, QStringList(std::begin(kCsvFiles), std::end(kCsvFiles))
                                                 << kYieldCsv);
        writeCsvFiles(result, csv);
        writeYieldCsv(result, request.filters(), csv);
        csv.commit();
        io.out << "relatorio.csv: " << Text::tr("%1 rows").arg(result.rows().recordCount()) << "\n";
    }
    if (const QString &pdf = outputs.pdf; !pdf.isEmpty()) {
        db::DataSet rows = result.rows();
        r20::exportPdf(pdf, rows, reportContext(), request.services(), options.pdfA);
        io.out << Text::tr("%1: written").arg(pdf) << "\n";
    }
    if (const QString &xlsx = outputs.xlsx; !xlsx.isEmpty()) {
        r20::writeWorkbook(xlsx, result, reportContext());
        io.out << Text::tr("%1: written").arg(xlsx) << "\n";
    }
    return kOk;
}

} // namespace cli
