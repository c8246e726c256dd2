// The yield of a request, worked by hand on a small plant, and where it goes besides the
// report: rendimento.csv and the workbook's "Rendimento" sheet with its chart.
//
// Orders, production on D unless said:
//   100  entries 100 + 150 = 250 kg; outputs 60 kg PICANHA (UE) and 112,5 kg ACEM (CN)
//        -> 172,5 / 250 = 69,0 %; shares 24,0 % and 45,0 %
//   101  entries 80 kg, no outputs (reported with a zero row) -> 0 / 80 = 0,0 %
//   102  outputs 40 kg (UE), no entries -> "—"
//   103  on line 11, the others on line 10; entries 100 kg; outputs 30 kg on D and 20 kg on
//        D+1, one section -> 50 / 100 = 50,0 %
//   request: 262,5 / 430 = 61,0465… -> 61,0 %

#include "plant.h"

#include "cli/commands.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/output/yield.h"
#include "tests/support/unzip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

class YieldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        Plant &p = *plant_;
        p.order(100);
        p.item(1000, 100, 101, 1);
        p.item(1001, 100, 102, 2);
        p.lot(1, 1000, kD, 4, 60);
        p.lot(2, 1001, kD, 6, 112.5);
        p.order(101);
        p.item(1010, 101, 101);
        p.order(102);
        p.item(1020, 102, 101);
        p.lot(3, 1020, kD, 2, 40);
        p.order(103, 11);
        p.item(1030, 103, 101);
        p.lot(4, 1030, kD, 1, 30);
        p.lot(5, 1030, kD.addDays(1), 1, 20);
        for (const auto &[order, weight] :
             {std::pair{100, 100.0}, {100, 150.0}, {101, 80.0}, {103, 100.0}}) {
            Piece piece;
            piece.order = order;
            piece.weight = weight;
            p.piece(piece);
        }
        p.setServerDay(kD);
        connectionFile_ = p.writeConnectionFile();
        p.connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    static r20::RequestYield yieldOf(const r20::ReportFilters &f)
    {
        return r20::requestYield(r20::runRequest(plant_->connection(), f), f);
    }

    static Plant *plant_;
    static QString connectionFile_;
};

Plant *YieldTest::plant_ = nullptr;
QString YieldTest::connectionFile_;

// "order|yield line" per section, then "order|product|share" per product.
QStringList described(const r20::RequestYield &y)
{
    QStringList lines;
    for (const r20::SectionYield &s : y.sections)
        lines << QString::number(s.op) + u'|' + r20::yieldLine(s, kBrazil);
    for (const r20::SectionYield &s : y.sections)
        for (const r20::ProductYield &p : s.products)
            lines << QStringLiteral("%1|%2|%3")
                         .arg(s.op)
                         .arg(p.code)
                         .arg(r20::percentText(p.share, kBrazil));
    return lines;
}

template <typename F>
r20::ReportFilters with(F change)
{
    r20::ReportFilters f = filtersFor(kD, kD.addDays(1));
    change(f);
    return f;
}

} // namespace

TEST_F(YieldTest, HandWorkedYieldsPerSectionProductAndRequest)
{
    const QStringList whole = {
        "100|Entrada: 250,000 kg   Produção: 172,500 kg   Rendimento: 69,0 %",
        "101|Entrada: 80,000 kg   Produção: 0,000 kg   Rendimento: 0,0 %",
        "102|Entrada: 0,000 kg   Produção: 40,000 kg   Rendimento: —",
        "103|Entrada: 100,000 kg   Produção: 50,000 kg   Rendimento: 50,0 %",
        "100|1001|24,0 %",
        "100|1002|45,0 %",
        "101|1001|0,0 %",
        "102|1001|—",
        "103|1001|50,0 %",
    };
    const struct {
        const char *name;
        r20::ReportFilters filters;
        QStringList sections;
        QString total;
        bool filtered;
    } cases[] = {
        {"whole request", with([](auto &) {}), whole, "61,0 %", false},
        // The same figures whichever entries list and lot break the report shows.
        {"grouped entries, US lots", with([](auto &f) {
             f.groupEntriesByQualification = true;
             f.breakByUsLot = true;
         }),
         whole, "61,0 %", false},
        // Only the UE outputs are reported: 60 + 0 + 40 + 50 = 150 of 430 kg entered.
        {"destination UE",
         with([](auto &f) { f.destinationsText = "UE"; }),
         {"100|Entrada: 250,000 kg   Produção: 60,000 kg   Rendimento: 24,0 %",
          "101|Entrada: 80,000 kg   Produção: 0,000 kg   Rendimento: 0,0 %",
          "102|Entrada: 0,000 kg   Produção: 40,000 kg   Rendimento: —",
          "103|Entrada: 100,000 kg   Produção: 50,000 kg   Rendimento: 50,0 %", "100|1001|24,0 %",
          "101|1001|0,0 %", "102|1001|—", "103|1001|50,0 %"},
         "34,9 %",
         true},
        // The entries count only weighed pieces of the product, and the weighed pieces are raw
        // material: nothing entered, so no order and not the request has a quotient.
        {"product 1001",
         with([](auto &f) { f.product = 1001; }),
         {"100|Entrada: 0,000 kg   Produção: 60,000 kg   Rendimento: —",
          "102|Entrada: 0,000 kg   Produção: 40,000 kg   Rendimento: —",
          "103|Entrada: 0,000 kg   Produção: 50,000 kg   Rendimento: —", "100|1001|—", "102|1001|—",
          "103|1001|—"},
         "—",
         true},
        // Nothing reported: no quotient at all.
        {"no orders",
         with([](auto &f) { f.productionFrom = f.productionTo = kD.addDays(30); }),
         {},
         "—",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const r20::RequestYield y = yieldOf(c.filters);
        EXPECT_EQ(described(y), c.sections);
        EXPECT_EQ(r20::percentText(y.percent, kBrazil), c.total);
        EXPECT_EQ(y.filtered, c.filtered);
    }
    const r20::RequestYield y = yieldOf(with([](auto &) {}));
    EXPECT_DOUBLE_EQ(y.entered, 430);
    EXPECT_DOUBLE_EQ(y.produced, 262.5);
    EXPECT_EQ(y.sections[3].productionDate, kD); // the section's first date
}

TEST_F(YieldTest, ThousandsAndDecimalsFollowTheLocale)
{
    r20::SectionYield s;
    s.entered = 1250;
    s.produced = 862.5;
    s.percent = r20::yieldPercent(s.produced, s.entered);
    EXPECT_EQ(r20::yieldLine(s, kBrazil),
              "Entrada: 1.250,000 kg   Produção: 862,500 kg   Rendimento: 69,0 %");
    EXPECT_EQ(r20::yieldLine(s, QLocale::c()),
              "Entrada: 1,250.000 kg   Produção: 862.500 kg   Rendimento: 69.0 %");
    EXPECT_FALSE(r20::yieldPercent(5, 0));
}

TEST_F(YieldTest, CsvAndWorkbookCarryTheYieldAndANativeChart)
{
    QTemporaryDir out;
    QString text, err;
    QTextStream outStream(&text), errStream(&err);
    cli::Io io{outStream, errStream};
    const QString book = out.filePath("r20.xlsx");
    ASSERT_EQ(cli::run({"export", "--connection-file", connectionFile_, "--production",
                        "2024-05-06,2024-05-07", "--csv", out.path(), "--xlsx", book},
                       io),
              0)
        << err.toStdString();

    QFile csv(out.filePath("rendimento.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).split(u'\n'),
              QStringList({"OP,DATA_PRODUCAO,LINHA,ENTRADA_KG,PRODUCAO_KG,RENDIMENTO_PCT",
                           "100,2024-05-06,10 - DESOSSA A,250.000,172.500,69.0",
                           "101,2024-05-06,10 - DESOSSA A,80.000,0.000,0.0",
                           "102,2024-05-06,10 - DESOSSA A,0.000,40.000,",
                           "103,2024-05-06,11 - DESOSSA B,100.000,50.000,50.0", ""}));

    const QString workbook = QString::fromUtf8(unzipped(book, "xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains(R"(name="Rendimento")")) << workbook.toStdString();
    const QString sheet = QString::fromUtf8(unzipped(book, "xl/worksheets/sheet5.xml"));
    const QRegularExpressionMatch h2 =
        QRegularExpression(R"(<c r="H2"[^>]*><v>([^<]+)</v>)").match(sheet);
    EXPECT_NEAR(h2.captured(1).toDouble(), 0.69, 1e-12) << sheet.toStdString(); // 69,0 % as a fraction
    EXPECT_TRUE(QString::fromUtf8(unzipped(book, "xl/sharedStrings.xml")).contains("11 - DESOSSA B"));
    EXPECT_TRUE(sheet.contains("<drawing ")) << sheet.toStdString();
    EXPECT_TRUE(QString::fromUtf8(unzipped(book, "xl/styles.xml")).contains(R"(formatCode="0.0%")"));
    const QString chart = QString::fromUtf8(unzipped(book, "xl/charts/chart1.xml"));
    EXPECT_TRUE(chart.contains(R"(<c:barDir val="bar"/>)")) << chart.toStdString();
    EXPECT_TRUE(chart.contains("<c:f>'Rendimento'!$J$2:$J$5</c:f>")) << chart.toStdString();
    EXPECT_TRUE(chart.contains("<c:f>'Rendimento'!$K$2:$K$5</c:f>"));
}
