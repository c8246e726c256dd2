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
// same PDF, byte for byte. On a terminal, one line on the error stream says what it is doing
// (the request, the pages of the PDF so far), unless --quiet.

#include "cli/export_command.h"

#include "cli/progress.h"
#include "cli/report_options.h"
#include "cli/signing.h"
#include "data/shared_queries.h"
#include "db/csv.h"
#include "evidence/signed_file.h"
#include "files/folder_set.h"
#include "files/output_file.h"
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
    bool evidence = false; // PDF/A-3b with the data and the request inside
    QDateTime issuedAt;    // invalid: now
    bool quiet = false;
};

// The files written into the --csv folder.
QStringList csvFileNames()
{
    QStringList names;
    for (const r20::CsvTable table : r20::kCsvTables)
        names << r20::csvFileName(table);
    return names;
}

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
        for (const QString &name : csvFileNames())
            out.files.emplace_back(QDir(o.csvDir).filePath(name), QStringLiteral("csv"));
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
        usage(Text::tr("--issued-at: \"%1\" is not a time written YYYY-MM-DDTHH:MM:SS").arg(text));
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
        usage(Text::tr("missing --csv DIR, --pdf FILE or --xlsx FILE"));
    for (const char *pdfOnly : {"pdf-a", "evidence", "sign"})
        if (has(pdfOnly) && !has("pdf"))
            usage(Text::tr("--%1 goes with --pdf FILE").arg(QLatin1String(pdfOnly)));
    for (const char *name : {"csv", "pdf", "xlsx"})
        if (has(name) && args.value(QLatin1String(name)).isEmpty())
            usage(Text::tr("--%1 needs a file or folder name, not an empty one")
                      .arg(QLatin1String(name)));
    ExportOptions o;
    o.report = reportOptions(args);
    o.csvDir = args.value(QStringLiteral("csv"));
    o.pdfFile = args.value(QStringLiteral("pdf"));
    o.xlsxFile = args.value(QStringLiteral("xlsx"));
    o.evidence = has("evidence");
    o.pdfA = has("pdf-a") || o.evidence;
    if (has("issued-at"))
        o.issuedAt = parseIssueTime(args.value(QStringLiteral("issued-at")));
    o.quiet = has("quiet");
    return o;
}

// The CSV files of report_csv.h into the set's new folder.
void writeCsvFiles(const r20::ReportResult &result, const r20::ReportFilters &filters,
                   const files::FolderSet &set)
{
    std::vector<std::unique_ptr<db::CsvOutput>> written;
    for (const r20::CsvTable table : r20::kCsvTables) {
        const QString name = r20::csvFileName(table);
        written.push_back(std::make_unique<db::CsvOutput>(
            std::make_unique<files::OutputFile>(set.folder(), name, set.filePath(name), set.access())));
        db::CsvOutput &file = *written.back();
        r20::csvLines(table, result, filters, [&](const QByteArray &line) { file.bytes(line); });
    }
    for (const auto &file : written)
        file->commit();
}

} // namespace

Command exportCommand()
{
    QList<QCommandLineOption> options = filterOptions();
    options
        << QCommandLineOption(QStringLiteral("csv"),
                              Text::tr("Writes relatorio.csv, entradas.csv, entradas_habilitacao.csv "
                                       "and rendimento.csv into DIR."),
                              Text::tr("DIR"))
        << QCommandLineOption(QStringLiteral("pdf"),
                              Text::tr("Writes the report as PDF; into a folder as R20_FROM_TO.pdf."),
                              Text::tr("FILE|DIR"))
        << QCommandLineOption(QStringLiteral("pdf-a"), Text::tr("Writes the PDF as PDF/A-1b."))
        << QCommandLineOption(QStringLiteral("evidence"),
                              Text::tr("Writes the PDF as PDF/A-3b with the CSV files, the request "
                                       "(parametros.json) and their SHA-256 (manifesto.json) inside."))
        << QCommandLineOption(QStringLiteral("issued-at"),
                              Text::tr("The issue time the report prints and the PDF carries, for a "
                                       "re-run; default: now."),
                              QStringLiteral("YYYY-MM-DDTHH:MM:SS"))
        << QCommandLineOption(
               QStringLiteral("xlsx"),
               Text::tr("Writes the report as an Excel workbook; into a folder as R20_FROM_TO.xlsx."),
               Text::tr("FILE|DIR"))
        << QCommandLineOption(QStringLiteral("quiet"), Text::tr("Shows no progress on the terminal."));
    options << signOptions();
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
    // Before anything is written: a certificate that cannot sign leaves no file.
    const std::optional<evidence::Certificate> certificate = signingCertificate(args);
    Progress progress(io.err, Progress::onTerminal() && !options.quiet);
    const auto written = [&](const QString &line) {
        progress.clear();
        io.out << line << "\n";
        io.out.flush();
    };
    progress.show(Text::tr("Running the request..."));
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
        progress.show(Text::tr("Writing the CSV files..."));
        // The folder's files are replaced as one set: a reader sees the earlier or the new.
        files::FolderSet csv(options.csvDir, csvFileNames());
        writeCsvFiles(result, request.filters(), csv);
        csv.commit();
        written("relatorio.csv: " + Text::tr("%1 rows").arg(result.rows().recordCount()));
    }
    if (const QString &pdf = outputs.pdf; !pdf.isEmpty()) {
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
        progress.show(Text::tr("PDF: laying out the first page..."));
        const auto write = [&](const QString &to) {
            r20::exportPdf(to, rows, reportContext(), request.services(), pdfOptions, [&](int pages) {
                progress.update(Text::tr("PDF: %1 pages written").arg(pages));
            });
        };
        if (certificate)
            evidence::writeSignedPdf(pdf, *certificate, write);
        else
            write(pdf);
        written(Text::tr("%1: written").arg(pdf));
    }
    if (const QString &xlsx = outputs.xlsx; !xlsx.isEmpty()) {
        progress.show(Text::tr("Writing the workbook..."));
        r20::writeWorkbook(xlsx, result, reportContext());
        written(Text::tr("%1: written").arg(xlsx));
    }
    return kOk;
}

} // namespace cli
