#include "cli/verify_command.h"

#include "cli/report_options.h"
#include "errors/error.h"
#include "evidence/manifest.h"
#include "evidence/pdf_verify.h"
#include "reports/r20/output/report_csv.h"
#include "reports/r20/output/report_evidence.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace cli {

namespace {

constexpr qint64 kMaxPdfBytes = qint64(1) << 30;
constexpr int kRowsShown = 20; // differing rows printed per file

QByteArray readFile(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw errors::ModuleError(errors::Message::FileNotRegular, {path});
    if (info.size() > maxBytes)
        throw errors::ModuleError(errors::Message::FileTooLarge, {path, QString::number(maxBytes)});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::ModuleError(errors::Message::CannotReadFile, {path, file.errorString()});
    return file.readAll();
}

QString count(qsizetype n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qlonglong(n));
}

// Each line's verdict goes to out; the result says whether everything checked holds.
bool reportSignature(const evidence::PdfReader &pdf, const QByteArray *ca, QTextStream &out)
{
    const std::optional<evidence::SignatureCheck> s = evidence::checkSignature(pdf, ca);
    for (const QString &line : evidence::signatureVerdict(s))
        out << line << "\n";
    return !s || s->holds();
}

bool reportManifest(const std::map<QString, QByteArray> &files, QTextStream &out)
{
    const auto manifest = files.find(evidence::kManifestName);
    if (manifest == files.end()) {
        out << "dados anexos: nenhum manifesto\n";
        return files.empty();
    }
    const evidence::ManifestCheck m = evidence::checkManifest(manifest->second, files);
    if (m.holds()) {
        out << "dados anexos: conferem com o manifesto (" << m.matching.size() << " arquivos)\n";
        return true;
    }
    out << "dados anexos: NÃO conferem com o manifesto";
    if (!m.readable)
        out << "; manifesto ilegível";
    for (const auto &[label, names] :
         {std::pair{"alterados", m.differing}, std::pair{"faltando", m.missing},
          std::pair{"fora do manifesto", m.unlisted}})
        if (!names.isEmpty())
            out << "; " << label << ": " << names.join(QStringLiteral(", "));
    out << "\n";
    return false;
}

// The lines of one side that the other does not have, as many times as they are missing.
QStringList missingFrom(const QList<QByteArray> &side, const QList<QByteArray> &other)
{
    std::map<QByteArray, int> left;
    for (const QByteArray &line : other)
        ++left[line];
    QStringList missing;
    for (const QByteArray &line : side)
        if (left[line]-- <= 0)
            missing << QString::fromUtf8(line);
    return missing;
}

// The request inside run again; each CSV file compared line by line with the one inside.
bool reportDatabase(const std::map<QString, QByteArray> &files, const QString &pdfName,
                    const QString &connectionFile, QTextStream &out)
{
    const auto parameters = files.find(r20::kParametersName);
    if (parameters == files.end()) {
        out << "banco: o arquivo não traz o pedido (exporte com --evidence)\n";
        return false;
    }
    const r20::RecordedRequest recorded = r20::recordedRequest(parameters->second, pdfName);
    ReportOptions options;
    options.connectionFile = connectionFile;
    options.filters = recorded.filters;
    const r20::ReportFilters &f = recorded.filters;
    if (f.productionFrom.isValid() && f.productionTo.isValid())
        options.production = DateRange{f.productionFrom, f.productionTo};
    if (f.slaughterFrom.isValid() && f.slaughterTo.isValid())
        options.slaughter = DateRange{f.slaughterFrom, f.slaughterTo};
    ReportRequest request(options);
    bool same = true;
    qsizetype rows = 0;
    for (const r20::CsvTable table : r20::kCsvTables) {
        const QString name = r20::csvFileName(table);
        const QList<QByteArray> now =
            r20::csvBytes(table, request.result(), request.filters()).split('\n');
        const auto inside = files.find(name);
        const QList<QByteArray> then =
            inside == files.end() ? QList<QByteArray>() : inside->second.split('\n');
        if (table == r20::CsvTable::Report)
            rows = std::max<qsizetype>(0, now.size() - 2); // the header and the last line break
        const QStringList gone = missingFrom(then, now), added = missingFrom(now, then);
        if (gone.isEmpty() && added.isEmpty())
            continue;
        same = false;
        out << "banco: " << name << " difere: " << gone.size() << " linhas só no PDF, " << added.size()
            << " só no banco\n";
        for (int i = 0; i < std::min<qsizetype>(kRowsShown, gone.size()); ++i)
            out << "  no PDF:   " << gone[i] << "\n";
        for (int i = 0; i < std::min<qsizetype>(kRowsShown, added.size()); ++i)
            out << "  no banco: " << added[i] << "\n";
    }
    if (same)
        out << "banco: conferido: " << count(rows) << " linhas iguais\n";
    return same;
}

int runVerify(const Arguments &args, Io &io)
{
    const QStringList positional = args.positional();
    if (positional.size() != 1)
        usage(QStringLiteral("give one FILE.pdf"));
    const QString path = positional.first();
    std::optional<QByteArray> ca;
    std::optional<evidence::PdfReader> pdf;
    std::map<QString, QByteArray> files;
    try {
        if (args.isSet(QStringLiteral("ca")))
            ca = readFile(args.value(QStringLiteral("ca")), kMaxPdfBytes);
        pdf.emplace(readFile(path, kMaxPdfBytes), path);
        files = evidence::embeddedFiles(*pdf);
    } catch (const errors::Error &e) {
        io.err << "r20 verify: " << e.message() << "\n";
        return kUsage;
    }
    io.out << "arquivo: " << path << "\n";
    bool holds = true;
    try {
        holds = reportSignature(*pdf, ca ? &*ca : nullptr, io.out);
    } catch (const errors::Error &e) {
        io.err << "r20 verify: " << e.message() << "\n";
        return kUsage;
    }
    holds = reportManifest(files, io.out) && holds;
    if (args.isSet(QStringLiteral("connection-file")))
        holds =
            reportDatabase(files, path, args.value(QStringLiteral("connection-file")), io.out) && holds;
    io.out << (holds ? "resultado: tudo o que se conferiu confere\n"
                     : "resultado: há o que NÃO confere\n");
    return holds ? kOk : kFailed;
}

} // namespace

Command verifyCommand()
{
    return {QStringLiteral("verify"),
            QStringLiteral("Tells what a PDF of the report is as evidence: its signature, the data it "
                           "carries, and with --connection-file its rows against the database now."),
            QStringLiteral("FILE.pdf"),
            {QCommandLineOption(QStringLiteral("ca"),
                                QStringLiteral("Certificates (PEM) of the authorities the signer's "
                                               "certificate must chain to."),
                                QStringLiteral("FILE")),
             QCommandLineOption(QStringLiteral("connection-file"),
                                QStringLiteral("Runs the request the PDF carries again on this "
                                               "connection and compares the rows."),
                                QStringLiteral("FILE"))},
            runVerify};
}

} // namespace cli
