// r20 export --connection-file FILE [filters] [--csv DIR] [--xlsx FILE|DIR]
//            [--pdf FILE|DIR [--pdf-a | --evidence] [--sign CERT.pfx] [--issued-at TIME]]
// Connects as the module does (the data module's connection and session set-up), runs the
// report's request on the filters and writes, with --csv, relatorio.csv (the main data set),
// entradas.csv and entradas_habilitacao.csv (both entries data sets of every order of the
// main data set, on that order's first production date, the order first), and with --pdf the
// report itself, as the window prints it (PDF/A-1b with --pdf-a; PDF/A-3b carrying the CSV
// files, the request and their manifest with --evidence, report_evidence.h; signed with --sign,
// signing.h), and with --xlsx the report as a workbook. The CSV folder also gets rendimento.csv,
// the yield of every order section (report_csv.h writes all four).
// The filters and their defaults are those of report_options.h. The issue time (the date the
// pages print, the PDF's date) is the workstation's clock, as the window prints it, or
// --issued-at for a re-run: the same request on the same data at the same issue time gives the
// same PDF, byte for byte.

#include "cli/export_command.h"

#include "cli/report_options.h"
#include "cli/signing.h"
#include "data/shared_queries.h"
#include "errors/error.h"
#include "files/output_file.h"
#include "files/private_files.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/request/section_entries.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/output/report_workbook.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/output/report_csv.h"
#include "reports/r20/output/report_evidence.h"
#include "reports/r20/output/report_file_name.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <memory>
#include <vector>

namespace cli {

namespace {

struct ExportOptions {
    ReportOptions report;
    QString csvDir;
    QString pdfFile;
    QString xlsxFile;
    bool pdfA = false;
    bool evidence = false; // PDF/A-3b with the data and the request inside
    QDateTime issuedAt;    // invalid: now
};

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
            usage(QStringLiteral("--%1 and --%2 name the same file %3").arg(it->second, option, path));
    };
    if (!o.csvDir.isEmpty()) {
        for (const r20::CsvTable table : r20::kCsvTables)
            claim(QDir(o.csvDir).filePath(r20::csvFileName(table)), QStringLiteral("csv"));
    }
    const QString csvFolder = o.csvDir.isEmpty() ? QString() : landing(o.csvDir);
    for (const auto &[path, option] :
         {std::pair{o.pdfFile, QStringLiteral("pdf")}, std::pair{o.xlsxFile, QStringLiteral("xlsx")}}) {
        if (!path.isEmpty() && !QFileInfo(path).isDir() && landing(path) != csvFolder)
            claim(path, option);
    }
}

// YYYY-MM-DDTHH:MM:SS (a space for the T), optionally with Z or an offset such as -03:00.
QDateTime parseIssueTime(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})?$"));
    QString iso = text;
    iso.replace(u' ', u'T');
    const QDateTime time =
        form.match(text).hasMatch() ? QDateTime::fromString(iso, Qt::ISODate) : QDateTime();
    if (!time.isValid())
        usage(
            QStringLiteral("--issued-at: \"%1\" is not a time written YYYY-MM-DDTHH:MM:SS").arg(text));
    return time;
}

// --issued-at, or as the window prints it: the workstation's clock, to the second.
QDateTime issueTime(const ExportOptions &o)
{
    if (o.issuedAt.isValid())
        return o.issuedAt;
    const QDateTime now = QDateTime::currentDateTime();
    const QTime t = now.time();
    return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

ExportOptions parseOptions(const Arguments &args)
{
    const auto has = [&](const char *name) { return args.isSet(QLatin1String(name)); };
    if (!has("csv") && !has("pdf") && !has("xlsx"))
        usage(QStringLiteral("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    for (const char *pdfOnly : {"pdf-a", "evidence", "sign"})
        if (has(pdfOnly) && !has("pdf"))
            usage(QStringLiteral("--%1 goes with --pdf FILE").arg(QLatin1String(pdfOnly)));
    ExportOptions o;
    o.report = reportOptions(args);
    o.csvDir = args.value(QStringLiteral("csv"));
    o.pdfFile = args.value(QStringLiteral("pdf"));
    o.xlsxFile = args.value(QStringLiteral("xlsx"));
    o.evidence = has("evidence");
    o.pdfA = has("pdf-a") || o.evidence;
    if (has("issued-at"))
        o.issuedAt = parseIssueTime(args.value(QStringLiteral("issued-at")));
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

// A CSV file that appears only when complete. Each line is written as bytes and checked: a
// text stream would drop the rest of a partly written block (a full disk) without an error.
class CsvFile {
public:
    explicit CsvFile(const QString &path) : file_(path) {}
    void line(const QByteArray &bytes)
    {
        if (file_.write(bytes) != bytes.size())
            throw errors::ModuleError(errors::Message::CannotWriteFileBecause,
                                      {file_.path(), file_.errorString()});
    }
    void commit() { file_.commit(); }

private:
    files::OutputFile file_;
};

// The CSV files of report_csv.h into the folder; each appears once all are complete.
void writeCsvFiles(const r20::ReportResult &result, const r20::ReportFilters &filters,
                   const QString &dirPath)
{
    files::makePrivateFolders(dirPath);
    const QDir dir(dirPath);
    std::vector<std::unique_ptr<CsvFile>> written;
    for (const r20::CsvTable table : r20::kCsvTables) {
        written.push_back(std::make_unique<CsvFile>(dir.filePath(r20::csvFileName(table))));
        CsvFile &file = *written.back();
        r20::csvLines(table, result, filters, [&](const QByteArray &line) { file.line(line); });
    }
    for (const auto &file : written)
        file->commit();
}

} // namespace

Command exportCommand()
{
    QList<QCommandLineOption> options = filterOptions();
    options << QCommandLineOption(
                   QStringLiteral("csv"),
                   QStringLiteral(
                       "Writes relatorio.csv, entradas.csv and entradas_habilitacao.csv into DIR."),
                   QStringLiteral("DIR"))
            << QCommandLineOption(
                   QStringLiteral("pdf"),
                   QStringLiteral("Writes the report as PDF; into a folder as R20_FROM_TO.pdf."),
                   QStringLiteral("FILE|DIR"))
            << QCommandLineOption(QStringLiteral("pdf-a"),
                                  QStringLiteral("Writes the PDF as PDF/A-1b."))
            << QCommandLineOption(
                   QStringLiteral("evidence"),
                   QStringLiteral("Writes the PDF as PDF/A-3b with the CSV files, the request "
                                  "(parametros.json) and their SHA-256 (manifesto.json) inside."))
            << QCommandLineOption(
                   QStringLiteral("issued-at"),
                   QStringLiteral("The issue time the report prints and the PDF carries, for a re-run; "
                                  "default: now."),
                   QStringLiteral("YYYY-MM-DDTHH:MM:SS"))
            << QCommandLineOption(
                   QStringLiteral("xlsx"),
                   QStringLiteral(
                       "Writes the report as an Excel workbook; into a folder as R20_FROM_TO.xlsx."),
                   QStringLiteral("FILE|DIR"));
    options << signOptions();
    return {QStringLiteral("export"),
            QStringLiteral("Runs the report's request and writes its data as CSV, the report as PDF or "
                           "as a workbook."),
            QString(), options, runExport};
}

int runExport(const Arguments &args, Io &io)
{
    const ExportOptions options = parseOptions(args);
    // Before anything is written: a certificate that cannot sign leaves no file.
    const std::optional<evidence::Certificate> certificate = signingCertificate(args);
    ReportRequest request(options.report);
    const r20::ReportResult &result = request.result();
    std::optional<r20::ReportContext> context; // what the PDF and the workbook both print
    const auto reportContext = [&]() -> const r20::ReportContext & {
        if (!context)
            context = request.context();
        return *context;
    };
    if (!options.csvDir.isEmpty()) {
        writeCsvFiles(result, request.filters(), options.csvDir);
        io.out << "relatorio.csv: " << result.rows().recordCount() << " rows\n";
    }
    if (!options.pdfFile.isEmpty()) {
        const QString pdf = outputFile(options.pdfFile, request.filters(), QStringLiteral(".pdf"));
        db::DataSet rows = result.rows();
        reporting::PdfOptions pdfOptions;
        pdfOptions.pdfA = options.pdfA;
        pdfOptions.title = reportContext().title;
        pdfOptions.created = issueTime(options);
        if (options.evidence)
            pdfOptions.attachments = r20::evidenceFiles(
                result, request.filters(),
                {reportContext().userName, data::EmpresaAtual(request.connection()).toString(),
                 request.connection().database(), version(), pdfOptions.created});
        const auto write = [&](const QString &to) {
            r20::exportPdf(to, rows, reportContext(), request.services(), pdfOptions);
        };
        if (certificate)
            writeSignedPdf(pdf, *certificate, write);
        else
            write(pdf);
        io.out << pdf << ": written\n";
    }
    if (!options.xlsxFile.isEmpty()) {
        const QString xlsx = outputFile(options.xlsxFile, request.filters(), QStringLiteral(".xlsx"));
        r20::writeWorkbook(xlsx, result, reportContext());
        io.out << xlsx << ": written\n";
    }
    return kOk;
}

} // namespace cli
