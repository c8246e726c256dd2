// The report as evidence, end to end through the r20 program on the demo database: the same
// bytes on every run, the outline, the data inside, the signature and r20 verify.

#include "tests/cli/demo_program.h"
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
