// The yield in the report: the default report is the same text as before the option existed
// (golden texts in data/), and with the option each order ends with its yield line and the
// report with the summary pages.

#include "fixture.h"
#include "tests/support/pdf_text.h"

#include "reporting/page_model.h"
#include "reporting/text_metrics.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

bool has(const QString &page, const QString &pattern)
{
    return page.contains(QRegularExpression(pattern));
}

QString golden(const QString &name)
{
    QFile f(QStringLiteral(R20_SOURCE_DIR "/tests/r20_output/data/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Two orders (the first over two destinations and two qualifications, the second on two
// production dates), entries for both.
class YieldReport : public testing::Test {
protected:
    void SetUp() override
    {
        fake.entries[1001] = {{.description = "TRASEIRO", .total = 4, .weight = 412.25},
                              {.description = "DIANTEIRO", .total = 2, .weight = 190.5}};
        fake.entries[1002] = {{.description = "TRASEIRO", .op = 1002, .total = 1, .weight = 20}};
        context.flags.ImprimiDataEmissao = true;
        context.userName = "OPERADOR";
    }

    QString pdfOf(const r20::ReportContext &c)
    {
        const QString path = dir.filePath("r20.pdf");
        r20::ReportGenerator(fake.services()).exportPdf(path, rows, c, false, fixedOptions());
        return pdfText(path);
    }

    db::DataSet rows = productRows({
        {.op = 1001,
         .product = 1234,
         .description = "PICANHA",
         .pieces = 10,
         .boxes = 2,
         .weight = 25.5},
        {.op = 1001,
         .product = 1300,
         .description = "ALCATRA COMPLETA",
         .pieces = 5,
         .boxes = 1,
         .weight = 123.5},
        {.op = 1001,
         .qualification = "UE",
         .lot = "0403241234 01",
         .destination = "ALEMANHA",
         .product = 1400,
         .description = "FILE MIGNON",
         .pieces = 3,
         .boxes = 1,
         .weight = 12.25},
        {.op = 1002, .product = 1234, .description = "PICANHA", .pieces = 7, .boxes = 1, .weight = 8},
        {.op = 1002,
         .production = QDate(2024, 3, 5),
         .product = 1234,
         .description = "PICANHA",
         .pieces = 2,
         .boxes = 1,
         .weight = 4},
    });
    FakeServices fake;
    r20::ReportContext context = testsupport::contextWithoutDateFilters();
    QTemporaryDir dir;
};

// On a difference the text is written to the build folder, for a diff with the golden one.
void expectGolden(const QString &text, const QString &name)
{
    const QString expected = golden(name);
    if (text != expected) {
        QFile out(QStringLiteral(R20_BINARY_DIR "/") + name);
        if (out.open(QIODevice::WriteOnly))
            out.write(text.toUtf8());
    }
    EXPECT_FALSE(expected.isEmpty()) << name.toStdString() << " is missing";
    EXPECT_EQ(text, expected) << "see " R20_BINARY_DIR "/" << name.toStdString();
}

TEST_F(YieldReport, WithoutTheOptionTheReportIsTheTextItWasBefore)
{
    expectGolden(pdfOf(context), QStringLiteral("default_report.txt"));
    r20::ReportContext grouped = context;
    grouped.filters.groupEntriesByQualification = true;
    grouped.filters.breakByUsLot = true;
    grouped.filters.showSignatures = false;
    expectGolden(pdfOf(grouped), QStringLiteral("grouped_report.txt"));
}

// Order 1001: 161,25 of 602,75 kg = 26,75 %; order 1002 (two dates, one section): 12 of 20 kg
// = 60 %; the request: 173,25 of 622,75 kg = 27,82 %. Order 1002's line is too long for its
// column and is cut with "…".
TEST_F(YieldReport, EachOrderEndsWithItsYieldAndTheSummaryFollowsOnAPageOfItsOwn)
{
    context.filters.showYield = true;
    fake.lines[1001] = "1 - DESOSSA 1";
    fake.lines[1002] = "12 - DESOSSA DE TRASEIROS DA LINHA NOVA DO FRIGORIFICO";
    const QString path = dir.filePath("yield.pdf");
    r20::ReportGenerator(fake.services()).exportPdf(path, rows, context, false, fixedOptions());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(has(pages[0],
                    "TOTAL\\s+18\\s+4\\s+161\\.250\\s*\\n\\s*"
                    "Entrada: 602\\.750 kg\\s+Produção: 161\\.250 kg\\s+Rendimento: 26\\.8 %"))
        << pages[0].toStdString();
    EXPECT_TRUE(has(pages[1], "TOTAL\\s+9\\s+2\\s+12\\.000\\s*\\n\\s*"
                              "Entrada: 20\\.000 kg\\s+Produção: 12\\.000 kg\\s+Rendimento: 60\\.0 %"));

    const QString &summary = pages[2];
    EXPECT_TRUE(has(summary, "Linha de Produção: <Todas>")); // the page header, as on every page
    EXPECT_TRUE(has(summary, "Rendimento por Ordem de Produção\\s*\\n")) << summary.toStdString();
    EXPECT_TRUE(has(summary, "O\\.P\\.\\s+Data Produção\\s+Linha\\s+Entrada \\(kg\\)\\s+Produção "
                             "\\(kg\\)\\s+Rendimento\\s+0\\s?%\\s+100\\s?%"))
        << summary.toStdString();
    EXPECT_TRUE(
        has(summary, "1001\\s+04/03/2024\\s+1 - DESOSSA 1\\s+602\\.750\\s+161\\.250\\s+26\\.8 %"));
    EXPECT_TRUE(has(
        summary, "1002\\s+04/03/2024\\s+12 - DESOSSA DE [A-Z ]*…\\s+20\\.000\\s+12\\.000\\s+60\\.0 %"))
        << summary.toStdString();
    EXPECT_TRUE(
        has(summary, "TOTAL\\s+622\\.750\\s+173\\.250\\s+27\\.8 %\\s+Rendimento geral: 27\\.8 %"));
    EXPECT_TRUE(has(summary, "Pag\\.:\\s+3"));

    // The bars stand for the rendimento on one scale; the overall line crosses every row there.
    const std::vector<reporting::Page> model =
        r20::ReportGenerator(fake.services()).pages(rows, context, fixedOptions());
    ASSERT_EQ(model.size(), 3u);
    const double entryColumn =
        std::get<reporting::TextItem>(*model[2].itemsOf("ppDBTextRendimentoEntrada")[0]).box.left();
    for (const reporting::PageItem *item : model[2].itemsOf("ppDBTextRendimentoLinha")) {
        const auto &line = std::get<reporting::TextItem>(*item);
        EXPECT_LE(reporting::TextMetrics().width(line.font, line.text), entryColumn - line.box.left())
            << line.text.toStdString();
    }
    std::vector<double> bars, lines;
    for (const reporting::PageItem *item : model[2].itemsOf("ppShapeRendimentoBarra"))
        bars.push_back(std::get<reporting::RectItem>(*item).box.width());
    for (const reporting::PageItem *item : model[2].itemsOf("ppLineRendimentoGeral"))
        lines.push_back(std::get<reporting::LineItem>(*item).from.x());
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[1] / bars[0], 60 / (161.25 / 602.75 * 100), 1e-9);
    ASSERT_EQ(lines.size(), 2u);
    const double barStart =
        std::get<reporting::RectItem>(*model[2].itemsOf("ppShapeRendimentoBarra")[0]).box.left();
    EXPECT_NEAR((lines[0] - barStart) / bars[1], (173.25 / 622.75 * 100) / 60, 0.01);
    EXPECT_DOUBLE_EQ(lines[0], lines[1]);
}

// Sixty orders: the summary runs over two pages, every order once, the totals on the last;
// with a destination filter its title says the production is filtered.
TEST_F(YieldReport, ManyOrdersRunOverSeveralSummaryPages)
{
    std::vector<ProductRow> many;
    for (int i = 0; i < 60; ++i) {
        many.push_back({.op = 2000 + i, .weight = 10.0 + i});
        fake.entries[2000 + i] = {{.op = 2000 + i, .total = 1, .weight = 20}};
    }
    rows = productRows(many);
    context.filters.showYield = true;
    context.filters.destinationsText = "MI";
    const QString path = dir.filePath("many.pdf");
    r20::ReportGenerator(fake.services()).exportPdf(path, rows, context, false, fixedOptions());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 62);
    EXPECT_TRUE(has(pages[60], "Rendimento por Ordem de Produção \\(produção filtrada\\)"));
    QString summary = pages[60] + pages[61];
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(
            summary.count(QRegularExpression(QStringLiteral("\\n *%1 +04/03/2024").arg(2000 + i))), 1)
            << i;
    EXPECT_FALSE(has(pages[60], "Rendimento geral"));
    // 10 + 11 + … + 69 = 2.370 kg of 1.200 kg entered.
    EXPECT_TRUE(has(pages[61],
                    "TOTAL\\s+1,200\\.000\\s+2,370\\.000\\s+197\\.5 %\\s+Rendimento geral: 197\\.5 %"));
    EXPECT_TRUE(has(pages[60], "\\b350\\s?%\\s*\\n"))
        << pages[60].toStdString(); // the scale's end: the ten above the highest order (345 %)
}

} // namespace
