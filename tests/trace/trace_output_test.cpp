// The trace report read back with pdftotext, the workbook with openpyxl, on the plant of
// trace_plant.h (forward from carcass A: orders 100 and 101, boxes 1 to 5).

#include "reports/trace/output/trace_report.h"
#include "reports/trace/output/trace_workbook.h"
#include "reports/trace/request/trace_request.h"
#include "tests/support/pdf_text.h"
#include "tests/support/xlsx_cells.h"
#include "tests/trace/trace_plant.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testsupport::kS;
using trace::TraceStart;

class TraceOutput : public ::testing::Test {
protected:
    testsupport::TracePlant p;
    QTemporaryDir dir;
    const trace::TraceResult result = trace::runTrace(
        p.companyOneUser(), TraceStart::carcass(kS, 7).towards(trace::Direction::Forward));

    QString pdf(const QLocale &locale)
    {
        const QString path = dir.filePath("rastreio.pdf");
        reporting::LayoutOptions options;
        options.locale = locale;
        trace::TraceReport(result, {QStringLiteral("SO_UM"), QImage()}).exportPdf(path, false, options);
        return testsupport::pdfText(path).simplified();
    }
};

TEST_F(TraceOutput, ThePdfStatesTheStartTheTimeEachOrderItsBalanceAndFindings)
{
    const QString text = pdf(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const char *expected : {
             "Rastreabilidade - Rastreio (Desossa)",
             "Início: Carcaça: abate 01/05/2024, sequência 7",
             "Sentido: Para frente",
             "2 ordens, 5 caixas",
             "Ordem de produção 100 Linha: 10 - DESOSSA A Certificado: C-100 SIF: 4321",
             "Balanço: entrada 240,000 kg; saída 138,000 kg; rendimento 57,5 %; não rastreado "
             "102,000 kg (42,5 %); entrada rastreada 120,000 kg (50,0 % da entrada)",
             "Achado: Ordem 100: caixas de 2 dias de produção",
             "Achado: Caixa 3: a ordem de venda 3 não tem destino.",
             "Ordem de produção 101 Linha: 10 - DESOSSA A Certificado: — SIF: 4321",
             "Achado: Ordem 101 sem certificado sanitário.",
             // box 4: 20 pieces, 150 kg, a third attributable to A, for China
             "4 06/05/2024 1002 - ACEM 20 150,000 50,000 CN CHINA 2",
             "Usuario: SO_UM",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // Inputs above outputs within each order, orders in turn.
    const qsizetype order100 = text.indexOf("Ordem de produção 100");
    const qsizetype inputs = text.indexOf("Entradas", order100);
    const qsizetype outputs = text.indexOf("Saídas", order100);
    const qsizetype order101 = text.indexOf("Ordem de produção 101");
    EXPECT_TRUE(order100 < inputs && inputs < outputs && outputs < order101);
    EXPECT_TRUE(text.contains(QRegularExpression("Rastreio concluído em 0,\\d+ s")));
}

TEST_F(TraceOutput, NumbersFollowTheLocaleGiven)
{
    const QString text = pdf(QLocale::c());
    EXPECT_TRUE(text.contains("Balanço: entrada 240.000 kg; saída 138.000 kg; rendimento 57.5 %"))
        << text.toStdString();
}

TEST(TraceSummary, SaysTheTimeAndTheCountsAsThePlantWritesThem)
{
    std::vector<trace::TraceOrder> orders(12);
    for (std::size_t i = 0; i < orders.size(); ++i)
        orders[i].op = std::int64_t(i + 1);
    const trace::TraceResult r =
        trace::TraceResult(TraceStart::order(1), orders, {}, std::vector<trace::TraceBox>(1840))
            .timed(0.4, 7);
    EXPECT_EQ(trace::summaryText(r, QLocale(QLocale::Portuguese, QLocale::Brazil)),
              "Rastreio concluído em 0,4 s; 12 ordens, 1.840 caixas");
}

TEST_F(TraceOutput, AnEmptyTraceSaysSoOnItsFirstPage)
{
    const trace::TraceResult none = trace::runTrace(p.companyOneUser(), TraceStart::carcass(kS, 999));
    const QString path = dir.filePath("vazio.pdf");
    trace::TraceReport(none, {}).exportPdf(path);
    EXPECT_TRUE(testsupport::pdfText(path).simplified().contains(
        "Nada encontrado para rastrear: Carcaça: abate 01/05/2024, sequência 999."));
}

// Cells are values, whatever the locale the suite runs under.
TEST_F(TraceOutput, TheWorkbookHoldsEventsBalanceAndFindingsAsValues)
{
    const QString path = dir.filePath("rastreio.xlsx");
    trace::writeTraceWorkbook(path, result);
    const testsupport::SheetRead events = testsupport::readXlsxSheet(path, 1);
    ASSERT_EQ(events.error, QString());
    ASSERT_EQ(events.rows.size(), 1u + 2 + 5); // header, A's two quarters, five boxes
    EXPECT_EQ(events.rows[0].at("A"), "Evento");
    EXPECT_EQ(events.rows[0].at("Q"), "Kg atribuível");
    const auto &quarter = events.rows[1];
    EXPECT_EQ(quarter.at("A"), "DESOSSA");
    EXPECT_EQ(quarter.at("B"), QString::number(p.aTraseiro));
    EXPECT_EQ(quarter.at("F"), "7");   // kill number
    EXPECT_EQ(quarter.at("G"), "1");   // slaughter lot
    EXPECT_EQ(quarter.at("O"), "120"); // kg
    // Order 100's quarter and boxes 1 to 3, then order 101's quarter and box 4: a third is A's.
    EXPECT_EQ(events.rows[5].at("B"), QString::number(p.aDianteiro));
    const auto &box = events.rows[6];
    EXPECT_EQ(box.at("A"), "CAIXA");
    EXPECT_EQ(box.at("B"), "4");
    EXPECT_EQ(box.at("C"), "2024-05-06T00:00:00");
    EXPECT_EQ(box.at("D"), "101");
    EXPECT_EQ(box.at("O"), "150");
    EXPECT_TRUE(box.at("P").startsWith("0.333333")) << box.at("P").toStdString();
    EXPECT_TRUE(box.at("Q").startsWith("50")) << box.at("Q").toStdString();
    EXPECT_EQ(box.at("S"), "CHINA");
    EXPECT_EQ(box.at("T"), "2");

    const testsupport::SheetRead balance = testsupport::readXlsxSheet(path, 2);
    ASSERT_EQ(balance.rows.size(), 3u);
    EXPECT_EQ(balance.rows[1].at("A"), "100");
    EXPECT_EQ(balance.rows[1].at("F"), "240");                   // kg in
    EXPECT_EQ(balance.rows[1].at("H"), "138");                   // kg out
    EXPECT_NEAR(balance.rows[1].at("I").toDouble(), 57.5, 1e-9); // yield %
    EXPECT_EQ(balance.rows[1].at("J"), "102");                   // não rastreado kg

    const testsupport::SheetRead findings = testsupport::readXlsxSheet(path, 3);
    ASSERT_EQ(findings.rows.size(), 1u + result.findings().size());
    EXPECT_EQ(findings.rows[1].at("C"), result.findings()[0].text);
}

} // namespace
