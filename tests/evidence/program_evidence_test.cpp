// The report as evidence, end to end through the r20 program on the demo database: the same
// bytes on every run, the outline, the data inside, the signature and r20 verify.

#include "tests/cli/demo_program.h"
#include "tests/evidence/test_pki.h"
#include "tests/support/pdf_text.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A program's standard output, or its error when it fails.
QString tool(const QString &program, const QStringList &args, int *code = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (code)
        *code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The file's /ID, as its trailer has it.
QByteArray documentId(const QByteArray &pdf)
{
    static const QRegularExpression id(QStringLiteral("/ID \\[<([0-9A-F]+)>"));
    return id.match(QString::fromLatin1(pdf)).captured(1).toLatin1();
}

void execute(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class Evidence : public DemoExport {
protected:
    static QStringList args(const QStringList &more)
    {
        return exportArgs() + QStringList{"--yield", "--issued-at", "2025-02-24T17:30:00"} + more;
    }
    static QString path(const QString &name) { return dir_->filePath(name); }
    static void exportTo(const QString &pdf, const QStringList &more = {})
    {
        const ProgramRun r = run(args(QStringList{"--pdf", pdf} + more));
        ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    }
};

TEST_F(Evidence, TheSameRequestAtTheSameIssueTimeGivesTheSameBytes)
{
    exportTo(path("first.pdf"));
    exportTo(path("second.pdf"));
    const QByteArray first = contents(path("first.pdf"));
    EXPECT_EQ(first, contents(path("second.pdf")));
    EXPECT_EQ(documentId(first).size(), 32);
    EXPECT_TRUE(first.contains("/CreationDate (D:20250224173000)")) << "the issue time, as given";
    EXPECT_TRUE(pdfText(path("first.pdf")).contains(QString::fromUtf8("Emissão: 24/02/2025")));

    exportTo(path("archived1.pdf"), {"--pdf-a"});
    exportTo(path("archived2.pdf"), {"--pdf-a"});
    EXPECT_EQ(contents(path("archived1.pdf")), contents(path("archived2.pdf")));

    // Another issue time is another file.
    ASSERT_EQ(run(exportArgs() + QStringList{"--yield", "--issued-at", "2025-02-25T08:00:00-03:00",
                                             "--pdf", path("later.pdf")})
                  .code,
              cli::kOk);
    const QByteArray later = contents(path("later.pdf"));
    EXPECT_TRUE(later.contains("/CreationDate (D:20250225080000-03'00')"));
    EXPECT_NE(documentId(later), documentId(first));

    for (const char *bad : {"2025-02-24", "24/02/2025 10:00:00", "2025-02-30T10:00:00", "now"})
        EXPECT_EQ(run(exportArgs() + QStringList{"--issued-at", bad, "--pdf", path("x.pdf")}).code,
                  cli::kUsage)
            << bad;
}

TEST_F(Evidence, OneChangedRowGivesAnotherDocumentId)
{
    exportTo(path("before.pdf"));
    execute(path("demo/TULMO_VEN.db"),
            "UPDATE PRODUTO SET DESCRICAO = 'PICANHA ESPECIAL' WHERE CODIGO_PRODUTO = 1001");
    exportTo(path("after.pdf"));
    execute(path("demo/TULMO_VEN.db"),
            "UPDATE PRODUTO SET DESCRICAO = 'PICANHA' WHERE CODIGO_PRODUTO = 1001");
    EXPECT_NE(documentId(contents(path("before.pdf"))), documentId(contents(path("after.pdf"))));
}

// The outline, read back by qpdf: an entry per order with its entries and outputs under it, on
// the page where the order starts, and the yield summary last.
TEST_F(Evidence, TheOutlineHasAnEntryPerOrderOnItsPage)
{
    exportTo(path("outline.pdf"));
    const QJsonObject json =
        QJsonDocument::fromJson(
            tool("qpdf", {"--json", "--json-key=outlines", path("outline.pdf")}).toUtf8())
            .object();
    const QJsonArray outline = json.value("outlines").toArray();
    ASSERT_GT(outline.size(), 3);
    const QStringList pages = pdfPages(path("outline.pdf"));
    for (qsizetype i = 0; i + 1 < outline.size(); ++i) {
        const QJsonObject order = outline[i].toObject();
        const QString title = order.value("title").toString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^OP (\\d+) — (\\d\\d/\\d\\d/\\d{4})$")).match(title);
        ASSERT_TRUE(m.hasMatch()) << title.toStdString();
        const int page = order.value("destpageposfrom1").toInt();
        ASSERT_GE(page, 1);
        ASSERT_LE(page, pages.size());
        EXPECT_TRUE(pages[page - 1].contains(m.captured(1))) << title.toStdString();
        QStringList kids;
        for (const QJsonValue &kid : order.value("kids").toArray())
            kids << kid.toObject().value("title").toString();
        EXPECT_EQ(kids, QStringList({"Entradas", "Saídas"})) << title.toStdString();
    }
    const QJsonObject summary = outline.last().toObject();
    EXPECT_EQ(summary.value("title").toString(), "Resumo de rendimento");
    EXPECT_EQ(summary.value("destpageposfrom1").toInt(), pages.size());
}

// With --evidence the PDF is PDF/A-3b and carries the CSV files byte for byte as --csv writes
// them, the request and the manifest; pdfdetach takes them out.
TEST_F(Evidence, TheDataInsideIsWhatCsvWrites)
{
    const ProgramRun r = run(args({"--pdf", path("evidence.pdf"), "--evidence", "--csv", path("csv")}));
    ASSERT_EQ(r.code, cli::kOk) << r.err.toStdString();
    const QByteArray pdf = contents(path("evidence.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-1.7"));
    EXPECT_TRUE(pdf.contains("pdfaid:part=\"3\""));
    EXPECT_TRUE(pdf.contains("/AFRelationship /Data"));
    EXPECT_TRUE(pdf.contains("/Subtype /text#2Fcsv"));
    QDir().mkpath(path("out"));
    int code = -1;
    const QString detached =
        tool("pdfdetach", {"-saveall", "-o", path("out"), path("evidence.pdf")}, &code);
    ASSERT_EQ(code, 0) << detached.toStdString();
    const std::map<QString, QByteArray> inside = files(path("out"));
    const std::map<QString, QByteArray> written = files(path("csv"));
    ASSERT_EQ(written.size(), 4u);
    for (const auto &[name, bytes] : written)
        EXPECT_EQ(inside.at(name), bytes) << name.toStdString();
    const QJsonObject parameters = QJsonDocument::fromJson(inside.at("parametros.json")).object();
    EXPECT_EQ(parameters.value("usuario").toString(), "DEMO");
    EXPECT_EQ(parameters.value("emissao").toString(), "2025-02-24T17:30:00");
    EXPECT_EQ(parameters.value("filtros").toObject().value("data_producao_inicial").toString(),
              "2025-02-20");
    const QJsonArray listed =
        QJsonDocument::fromJson(inside.at("manifesto.json")).object().value("arquivos").toArray();
    EXPECT_EQ(listed.size(), 5);
    for (const QJsonValue &entry : listed) {
        const QString name = entry.toObject().value("nome").toString();
        EXPECT_EQ(entry.toObject().value("sha256").toString(),
                  QCryptographicHash::hash(inside.at(name), QCryptographicHash::Sha256).toHex())
            << name.toStdString();
    }

    exportTo(path("evidence2.pdf"), {"--evidence"});
    EXPECT_EQ(contents(path("evidence2.pdf")), pdf);
}

// Signed with a throwaway A1-like certificate: pdfsig finds the signature valid and covering the
// whole document, over the very bytes of the unsigned export; one byte changed and both pdfsig
// and r20 verify say so.
class Signed : public Evidence {
protected:
    static void SetUpTestSuite()
    {
        Evidence::SetUpTestSuite();
        ASSERT_TRUE(makePki(dir_->filePath("pki")));
        writeFile(dir_->filePath("pki/password"), kPfxPassword + "\n");
        QFile::setPermissions(dir_->filePath("pki/password"), QFile::ReadOwner | QFile::WriteOwner);
    }
    static QStringList signArgs()
    {
        return {"--sign", path("pki/a1.pfx"), "--sign-password-file", path("pki/password")};
    }
    static ProgramRun verify(const QStringList &more) { return run(QStringList{"verify"} + more); }
};

TEST_F(Signed, PdfsigFindsItValidOverTheWholeReproducibleFile)
{
    exportTo(path("plain.pdf"), {"--evidence"});
    exportTo(path("signed.pdf"), QStringList{"--evidence"} + signArgs());
    const QByteArray plain = contents(path("plain.pdf")), signedPdf = contents(path("signed.pdf"));
    EXPECT_TRUE(signedPdf.startsWith(plain)) << "the signed bytes are the reproducible ones";
    EXPECT_TRUE(signedPdf.contains("/SubFilter /ETSI.CAdES.detached"));

    int code = -1;
    const QString sig = tool("pdfsig", {path("signed.pdf")}, &code);
    EXPECT_EQ(code, 0) << sig.toStdString();
    EXPECT_TRUE(sig.contains("Signature is Valid.")) << sig.toStdString();
    EXPECT_TRUE(sig.contains("Total document signed")) << sig.toStdString();
    EXPECT_TRUE(sig.contains(kSignerName)) << sig.toStdString();
    EXPECT_TRUE(sig.contains("ETSI.CAdES.detached")) << sig.toStdString();
    EXPECT_EQ(tool("qpdf", {"--check", path("signed.pdf")}, &code)
                  .contains("No syntax or stream encoding errors"),
              true);

    const ProgramRun checked = verify({path("signed.pdf"), "--ca", path("pki/ca.pem")});
    EXPECT_EQ(checked.code, cli::kOk) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains("assinado por: " + kSignerName)) << checked.out.toStdString();
    for (const char *line : {"cobertura: o arquivo inteiro", "assinatura: confere com o arquivo",
                             "certificado: verificado pela cadeia dada",
                             "dados anexos: conferem com o manifesto (5 arquivos)"})
        EXPECT_TRUE(checked.out.contains(QString::fromUtf8(line))) << line << checked.out.toStdString();
    const ProgramRun unchained = verify({path("signed.pdf")});
    EXPECT_EQ(unchained.code, cli::kOk);
    EXPECT_TRUE(unchained.out.contains(QString::fromUtf8("certificado não verificado")));
    const ProgramRun otherCa = verify({path("signed.pdf"), "--ca", path("pki/other-ca.pem")});
    EXPECT_EQ(otherCa.code, cli::kFailed) << otherCa.out.toStdString();
    EXPECT_TRUE(otherCa.out.contains(QString::fromUtf8("certificado: NÃO verificado")));

    // One byte of the report changed: the digest no longer matches.
    QByteArray changed = signedPdf;
    const qsizetype title = changed.indexOf("/Title <FEFF") + 12;
    changed[title] = changed[title] == '1' ? '2' : '1';
    writeFile(path("changed.pdf"), changed);
    const QString changedSig = tool("pdfsig", {path("changed.pdf")});
    EXPECT_FALSE(changedSig.contains("Signature is Valid.")) << changedSig.toStdString();
    const ProgramRun tampered = verify({path("changed.pdf")});
    EXPECT_EQ(tampered.code, cli::kFailed);
    EXPECT_TRUE(tampered.out.contains(QString::fromUtf8("assinatura: NÃO confere")))
        << tampered.out.toStdString();

    // Bytes added after the signature are not covered by it.
    writeFile(path("appended.pdf"), signedPdf + "% added\n");
    const ProgramRun appended = verify({path("appended.pdf")});
    EXPECT_EQ(appended.code, cli::kFailed);
    EXPECT_TRUE(appended.out.contains(QString::fromUtf8("NÃO cobre o arquivo inteiro")))
        << appended.out.toStdString();
}

// A certificate that cannot sign stops the export before anything is written, with a message
// that says why and never the password.
TEST_F(Signed, ACertificateThatCannotSignLeavesNoFile)
{
    writeFile(path("wrong"), "errada\n");
    QFile::setPermissions(path("wrong"), QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        const char *what;
        QStringList sign;
        const char *message;
    } cases[] = {
        {"wrong password",
         {"--sign", path("pki/a1.pfx"), "--sign-password-file", path("wrong")},
         "A senha não abre o certificado"},
        {"not PKCS#12",
         {"--sign", path("demo/connection.txt"), "--sign-password-file", path("pki/password")},
         "não é um certificado digital PKCS#12"},
        {"no password", {"--sign", path("pki/a1.pfx")}, "Falta a senha do certificado"},
        {"no certificate",
         {"--sign", path("pki/none.pfx"), "--sign-password-file", path("pki/password")},
         "pki/none.pfx"},
    };
    for (const Case &c : cases) {
        const ProgramRun r = run(args(QStringList{"--pdf", path("unsigned.pdf")} + c.sign));
        EXPECT_EQ(r.code, cli::kFailed) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.what << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("errada") || r.out.contains("segredo") || r.err.contains("segredo"))
            << c.what;
        EXPECT_FALSE(QFile::exists(path("unsigned.pdf"))) << c.what;
    }
    EXPECT_EQ(run(args({"--pdf", path("unsigned.pdf"), "--sign", path("pki/a1.pfx"), "--sign-password",
                        "segredo"}))
                  .code,
              cli::kUsage)
        << "no password on the command line";
}

// r20 verify runs the request the PDF carries again and compares its rows with the database's.
TEST_F(Signed, VerifyComparesTheRowsInsideWithTheDatabaseNow)
{
    exportTo(path("evidence.pdf"), QStringList{"--evidence"} + signArgs());
    const QString connection = path("demo/connection.txt");
    const ProgramRun same = verify({path("evidence.pdf"), "--connection-file", connection});
    EXPECT_EQ(same.code, cli::kOk) << same.out.toStdString() << same.err.toStdString();
    static const QRegularExpression agreed(QStringLiteral("banco: conferido: ([\\d.]+) linhas iguais"));
    const QRegularExpressionMatch m = agreed.match(same.out);
    ASSERT_TRUE(m.hasMatch()) << same.out.toStdString();
    ASSERT_EQ(run(exportArgs() + QStringList{"--csv", path("csv")}).code, cli::kOk);
    EXPECT_EQ(m.captured(1).remove(u'.').toInt(), contents(path("csv/relatorio.csv")).count('\n') - 1);

    execute(path("demo/TULMO_VEN.db"),
            "UPDATE PRODUTO SET DESCRICAO = 'PICANHA ESPECIAL' WHERE CODIGO_PRODUTO = 1001");
    const ProgramRun differ = verify({path("evidence.pdf"), "--connection-file", connection});
    EXPECT_EQ(differ.code, cli::kFailed) << differ.out.toStdString();
    EXPECT_TRUE(differ.out.contains("banco: relatorio.csv difere")) << differ.out.toStdString();
    EXPECT_TRUE(differ.out.contains("no banco: ") && differ.out.contains("PICANHA ESPECIAL"))
        << differ.out.toStdString();
    EXPECT_TRUE(differ.out.contains("assinatura: confere com o arquivo"))
        << "the file itself is intact";

    EXPECT_EQ(verify({path("demo/connection.txt")}).code, cli::kUsage);
    EXPECT_EQ(verify({}).code, cli::kUsage);
}

// Every kind of PDF the program writes is sound to qpdf.
TEST_F(Evidence, EveryKindOfPdfPassesQpdfCheck)
{
    exportTo(path("plain.pdf"));
    exportTo(path("pdfa.pdf"), {"--pdf-a"});
    exportTo(path("evidence.pdf"), {"--evidence"});
    for (const char *name : {"plain.pdf", "pdfa.pdf", "evidence.pdf"}) {
        int code = -1;
        const QString out = tool("qpdf", {"--check", path(name)}, &code);
        EXPECT_EQ(code, 0) << name << out.toStdString();
    }
}

} // namespace
