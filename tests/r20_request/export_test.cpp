// r20 export: options to filters, the three CSV files, usage and database errors.

#include "plant.h"

#include "cli/commands.h"
#include "tests/support/unzip.h"
#include "tests/support/xlsx_cells.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

struct Result {
    int code;
    QString out, err;
};

// Order 100 with lots on D and D+1 and a weighed piece, order 101 with a lot on D, order
// 300 with a planned item, a weighed piece and no lots. The server's clock is on D.
class ExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        Plant &p = *plant_;
        p.order(100);
        p.item(1000, 100, 101);
        p.lot(1, 1000, kD, 10, 21);
        p.lot(2, 1000, kD.addDays(1), 4, 10.2);
        p.order(101);
        p.item(1010, 101, 101);
        p.lot(3, 1010, kD, 1, 2);
        p.order(300);
        p.item(3000, 300, 101);
        for (int order : {100, 300}) {
            Piece piece;
            piece.order = order;
            p.piece(piece);
        }
        p.setServerDay(kD);
        connectionFile_ = p.writeConnectionFile();
    }
    static void TearDownTestSuite() { delete plant_; }

    void SetUp() override { ASSERT_TRUE(out_.isValid()); }

    Result exportWith(const QStringList &options, const QString &connectionFile = connectionFile_)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        cli::Io io{outStream, errStream};
        const int code = cli::run(
            QStringList{"export", "--connection-file", connectionFile, "--csv", out_.path()} + options,
            io);
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }
    QStringList lines(const QString &name) const
    {
        QFile file(out_.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(missing)")};
        QStringList list = QString::fromUtf8(file.readAll()).split(u'\n');
        list.removeLast(); // after the last line break
        return list;
    }
    // Column `column` (0-based) of the data lines of a file; quoted fields unquoted.
    QStringList column(const QString &name, int column) const
    {
        QStringList values;
        for (const QString &line : lines(name).mid(1)) {
            QStringList fields{QString()};
            bool quoted = false;
            for (const QChar ch : line) {
                if (ch == u'"')
                    quoted = !quoted;
                else if (ch == u',' && !quoted)
                    fields << QString();
                else
                    fields.last() += ch;
            }
            values << fields.value(column);
        }
        return values;
    }

    static Plant *plant_;
    static QString connectionFile_;
    QTemporaryDir out_;
};

Plant *ExportTest::plant_ = nullptr;
QString ExportTest::connectionFile_;

const QString kRelatorioHeader =
    "SIF,CODIGO_RASTREABILIDADE,REFERENCIA_RASTREABILIDADE,VOLUME,PESO,MEDIA_VOLUME,MEDIA_PECAS,"
    "DATA_PRODUCAO,CODIGO_PRODUTO,DESCRICAO_PRODUTO,CONSERVACAO,HABILITACAO,TIPO_PROCESSO,PROCESSO,"
    "NOME_USUARIO,QUANTIDADE,OP,DESTINO,ID_LOTE_SEPARACAO";

} // namespace

TEST_F(ExportTest, WritesTheThreeDataSetsWithTheWindowsDefaults)
{
    // Defaults: production on the server's day D; no slaughter range; all piece types.
    const Result r = exportWith({"--orders", "100,101"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        lines("relatorio.csv"),
        QStringList({kRelatorioHeader,
                     "Serviço de Inspeção Federal - SIF 4321 - SALA 1,014321010524,1,1,21,21,\"2,10\","
                     "2024-05-06,1001,PICANHA,RESFRIADO,UNIAO EUROPEIA,D,"
                     "Rastreabilidade - Síntese de Produção (Desossa),TESTE,10,100,ALEMANHA,",
                     "Serviço de Inspeção Federal - SIF 4321 - SALA 1,014321010524,1,1,2,2,\"2,00\","
                     "2024-05-06,1001,PICANHA,RESFRIADO,UNIAO EUROPEIA,D,"
                     "Rastreabilidade - Síntese de Produção (Desossa),TESTE,1,101,ALEMANHA,",
                     "Serviço de Inspeção Federal - SIF 1234 - CAMPO GRANDE-MS,011234010524,1,0,0,0,"
                     "\"0,00\",2024-05-06,1001,PICANHA,-,MI,,"
                     "Rastreabilidade - Síntese de Produção (Desossa),TESTE,0,300,MERCADO INTERNO,"}));
    EXPECT_EQ(lines("entradas.csv"),
              QStringList(
                  {"OP,DESCRICAO,OP,RASTREABILIDADE,DATA_ABATE,DATA_PRODUCAO,"
                   "CERTIFICADO_SANITARIO,TOTAL,PESO,SIF",
                   "100,TRASEIRO,100,014321010524,2024-05-01,2024-05-06,C-100,1,100,1234",
                   "300,2001 - TRASEIRO BOI,300,014321010524,2024-05-01,2024-05-06,C-300,1,100,1234"}));
    EXPECT_EQ(lines("entradas_habilitacao.csv"),
              QStringList({"OP,DESCRICAO,RASTREABILIDADE,DATA_ABATE,DATA_PRODUCAO,"
                           "CERTIFICADO_SANITARIO,HABILITACAO,TOTAL,PESO,SIF",
                           "300,TRASEIRO,014321010524,2024-05-01,2024-05-06,C-300,UE,1,100,1234"}));
}

using SecurityCsvExport = ExportTest;

// A product description that a spreadsheet would run reaches relatorio.csv as text; the
// numbers beside it stay numbers.
TEST_F(SecurityCsvExport, AFormulaInATextFieldIsWrittenAsText)
{
    plant_->fixture()
        .database(QStringLiteral("TULMO_VEN"))
        .exec(QStringLiteral("UPDATE PRODUTO SET DESCRICAO = '=HYPERLINK(\"http://x\")' WHERE "
                             "SEQUENCIAL_PRODUTO = 101"));
    const Result r = exportWith({"--orders", "100"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(lines("relatorio.csv").value(1).contains(",\"'=HYPERLINK(\"\"http://x\"\")\","));
    EXPECT_EQ(column("relatorio.csv", 9),
              QStringList({"'=HYPERLINK(http://x)", "'=HYPERLINK(http://x)"}));
    EXPECT_EQ(column("relatorio.csv", 4), QStringList({"21", "0"}));
}

TEST_F(ExportTest, OptionsAreTheWindowsFilters)
{
    const struct {
        QStringList options;
        QStringList ordersAndDays; // OP and DATA_PRODUCAO of relatorio.csv
    } cases[] = {
        {{"--orders", "100", "--production", "2024-05-06,2024-05-07"},
         {"100|2024-05-06", "100|2024-05-07", "300|2024-05-06"}},
        {{"--orders", "100", "--no-production-dates"},
         {"100|2024-05-06", "100|2024-05-07", "300|2024-05-06"}},
        {{"--orders", "100", "--slaughter", "30/04/2024"}, {}},
        {{"--orders", "100", "--production", "06/05/2024,2024-05-06"},
         {"100|2024-05-06", "300|2024-05-06"}},
        {{"--orders", "100,101", "--product", "1002"}, {}},
        {{"--line", "11"}, {}},
        {{"--pieces", "ponta,dianteiro"}, {"300|2024-05-06"}},
        {{"--pieces", "traseiro"}, {"100|2024-05-06", "101|2024-05-06", "300|2024-05-06"}},
        {{"--destinations", "CN,MI"}, {"300|2024-05-06"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const Result r = exportWith(c.options);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QStringList got;
        const QStringList ops = column("relatorio.csv", 16), days = column("relatorio.csv", 7);
        for (int i = 0; i < ops.size(); ++i)
            got << ops[i] + u'|' + days[i];
        EXPECT_EQ(got, c.ordersAndDays);
    }
    // Grouped entries: order 100 moves to the qualification file.
    ASSERT_EQ(exportWith({"--orders", "100", "--group-entries"}).code, 0);
    EXPECT_EQ(column("entradas.csv", 0), QStringList{"300"});
    EXPECT_EQ(column("entradas_habilitacao.csv", 0), QStringList({"100", "300"}));
    // US lot option: lots without separation lot keep an empty code.
    ASSERT_EQ(exportWith({"--orders", "101", "--us-lot", "--no-signatures"}).code, 0);
    EXPECT_EQ(column("relatorio.csv", 18), QStringList({"", ""}));
}

// The workbook holds the CSV export's rows with the report's totals per destination and order.
TEST_F(ExportTest, WorkbookHoldsTheExportsRowsAndTheReportsTotals)
{
    const QString book = out_.filePath("r20.xlsx");
    const Result r = exportWith({"--production", "2024-05-06,2024-05-07", "--xlsx", book});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Read back by a spreadsheet reader, under the locale the test runs in.
    const SheetRead read = readXlsxSheet(book, 1);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const SheetRows &outputs = read.rows;
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs[0].at("A"), "O.P.");
    EXPECT_EQ(outputs[0].at("J"), "Peso");

    // Data rows (columns OP, pieces, boxes, weight) against relatorio.csv, in order.
    QStringList sheetRows, csvRows;
    const QStringList ops = column("relatorio.csv", 16), pieces = column("relatorio.csv", 15),
                      boxes = column("relatorio.csv", 3), weights = column("relatorio.csv", 4);
    for (int i = 0; i < ops.size(); ++i)
        csvRows << QStringList{ops[i], pieces[i], boxes[i], weights[i]}.join(u'|');
    std::map<QString, double> orderWeight, printedOrderWeight;
    QString lastOrder;
    for (std::size_t i = 1; i < outputs.size(); ++i) {
        const auto &row = outputs[i];
        const auto cell = [&](const char *c) { return row.count(c) ? row.at(c) : QString(); };
        if (cell("A") == "TOTAL")
            printedOrderWeight[lastOrder] = cell("J").toDouble();
        else if (cell("A") != "TOTAL DO DESTINO:") {
            sheetRows << QStringList{cell("A"), cell("H"), cell("I"), cell("J")}.join(u'|');
            lastOrder = cell("A");
            orderWeight[lastOrder] += cell("J").toDouble();
            // dates, not text or plain numbers
            EXPECT_TRUE(cell("B") == u"2024-05-06T00:00:00" || cell("B") == u"2024-05-07T00:00:00")
                << cell("B").toStdString();
        }
    }
    EXPECT_EQ(sheetRows, csvRows);
    EXPECT_EQ(printedOrderWeight, orderWeight);

    // The entries sheets hold the CSV's rows; the filters sheet the header's captions.
    EXPECT_EQ(readXlsxSheet(book, 2).rows.size(), std::size_t(lines("entradas.csv").size()));
    EXPECT_EQ(readXlsxSheet(book, 3).rows.size(),
              std::size_t(lines("entradas_habilitacao.csv").size()));
    const SheetRows filters = readXlsxSheet(book, 4).rows;
    ASSERT_GE(filters.size(), 2u);
    EXPECT_EQ(filters[1].at("A"), "Linha de Produção: <Todas>");
    const QByteArray styles = unzipped(book, "xl/styles.xml");
    EXPECT_TRUE(styles.contains("#,##0.000;-#,##0.000")) << styles.toStdString();
}

// Given a folder, --xlsx (and --pdf, which names its file the same way) names the file after
// the report and the dates it covers.
TEST_F(ExportTest, OutputsIntoAFolderAreNamedAfterTheReportAndItsDates)
{
    const struct {
        QStringList options;
        const char *name;
    } cases[] = {
        {{"--production", "2024-05-06,2024-05-07"}, "R20_2024-05-06_2024-05-07"},
        {{"--no-production-dates", "--slaughter", "01/05/2024"}, "R20_2024-05-01_2024-05-01"},
        {{"--no-production-dates"}, "R20"},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        const Result r = exportWith(c.options + QStringList{"--xlsx", folder.path()});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(folder.filePath(QLatin1String(c.name) + QStringLiteral(".xlsx"))))
            << c.name << " " << r.out.toStdString();
    }
}

TEST_F(ExportTest, BadOptionsAreUsageErrors)
{
    const struct {
        QStringList options;
        const char *message;
    } cases[] = {
        {{"--colour", "red"}, "Unknown option 'colour'"},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--production"}, "Missing value after '--production'"},
        {{"--production", "2024-02-30,2024-03-01"},
         "\"2024-02-30\" is not a date written YYYY-MM-DD or dd/mm/yyyy"},
        {{"--slaughter", "2024/05/06"}, "\"2024/05/06\" is not a date"},
        {{"--slaughter", "31/02/2024"}, "\"31/02/2024\" is not a date"},
        {{"--production", "2024-05-06,2024-05-07,2024-05-08"}, "--production takes FROM or FROM,TO"},
        {{"--line", "-1"}, "--line needs a whole number of 0 or more"},
        {{"--line", "x"}, "--line needs a whole number"},
        {{"--product", "1.5"}, "--product needs a whole number"},
        {{"--pieces", "rump"}, "\"rump\" is none of traseiro, ponta, dianteiro, none"},
        {{"--orders", "1,,2"}, "--orders needs a comma-separated list without empty items"},
        {{"--orders", "1,a"}, "--orders: \"a\" is not a whole number"},
        {{"--orders", "1, 2"}, "--orders: \" 2\" is not a whole number"},
        {{"--destinations", ","}, "--destinations needs a comma-separated list"},
        {{"--line", "1", "--line", "2"}, "option --line given twice"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = exportWith(c.options);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Usage: r20 export")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out_.filePath("relatorio.csv")));
    }
}

TEST_F(ExportTest, DatabaseErrorsExitWithOneAndTheDatabasesMessage)
{
    const QString wrong = out_.filePath("wrong.txt");
    QFile file(wrong);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        plant_->fixture().connectionText(1).replace(plant_->fixture().password(), "nope").toUtf8());
    file.close();
    Result r = exportWith({}, wrong);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("ORA-01017")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(plant_->fixture().password()));

    r = exportWith({}, out_.filePath("absent.txt"));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Não foi possível ler o arquivo")))
        << r.err.toStdString();
}
