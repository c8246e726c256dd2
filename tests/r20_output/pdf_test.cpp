// End to end: the report of a small fixture written to PDF and read back with pdftotext.

#include "fixture.h"
#include "tests/support/pdf_text.h"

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

class Pdf : public testing::Test {
protected:
    void SetUp() override
    {
        fake.entries[1001] = {{.description = "TRASEIRO", .total = 4, .weight = 412.25},
                              {.description = "DIANTEIRO", .total = 2, .weight = 190.5}};
        context.flags.ImprimiDataEmissao = true;
        context.filters.destinationsText = "MI\nUE";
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
         .weight = 1234.5},
        {.op = 1001,
         .qualification = "UE",
         .destination = "ALEMANHA",
         .product = 1400,
         .description = "FILE MIGNON",
         .pieces = 3,
         .boxes = 1,
         .weight = 12.25},
        {.op = 1002, .product = 1234, .description = "PICANHA", .pieces = 7, .boxes = 1, .weight = 8},
    });
    FakeServices fake;
    r20::ReportContext context = testsupport::contextWithoutDateFilters();
    QTemporaryDir dir;
};

TEST_F(Pdf, TitlesCaptionsRowsAndTotalsStandOnTheirPages)
{
    const QString path = dir.filePath("r20.pdf");
    r20::ReportGenerator(fake.services()).exportPdf(path, rows, context, false, fixedOptions());
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);

    for (int i = 0; i < 2; ++i) {
        const QString &page = pages[i];
        EXPECT_TRUE(has(page, "Rastreabilidade - Síntese de Produção \\(Desossa\\)")) << i;
        EXPECT_TRUE(has(page, "Linha de Produção: <Todas>")) << i;
        EXPECT_TRUE(has(page, "Destino: MI, UE")) << i;
        EXPECT_TRUE(has(page, "Tipo Peça:\\s+Traseiro /\\s+Ponta de Agulha /\\s+Dianteiro")) << i;
        EXPECT_TRUE(has(page, "Produto: <Todos>")) << i;
        EXPECT_TRUE(has(page, "R20")) << i;
        EXPECT_TRUE(has(page, "Serviço de Inspeção Federal - SIF 4021 - ARAGUAINA")) << i;
        EXPECT_TRUE(has(page, "Inspetor da Rastreabilidade\\s+Supervisor da Rastreabilidade")) << i;
        EXPECT_TRUE(has(
            page, "TREVALDO Software\\s+Usuario:\\s+OPERADOR\\s+Emissão:\\s+05/03/2024\\s+Pag\\.:\\s+" +
                      QString::number(i + 1) + "\\b"))
            << i;
        EXPECT_TRUE(has(page, "Produto\\s+Descrição\\s+Rastreabilidade\\s+Peças\\s+Volume "
                              "\\(cx\\)\\s+Peso\\s+O\\.P\\.\\s+"
                              "Conservação\\s+Destino"))
            << page.toStdString();
    }

    const QString &first = pages[0];
    EXPECT_TRUE(has(first, "Entradas\\s+O\\.P\\.\\s+Rastreabilidade\\s+Certificado\\s+Data "
                           "Abate\\s+Embalagem\\s+Peças\\s+Peso\\s+SIF"))
        << first.toStdString();
    EXPECT_TRUE(has(first, "TRASEIRO\\s+1001\\s+BR-4021-0103\\s+CS-77\\s+01/03/2024\\s+04/03/"
                           "2024\\s+4\\s+412\\.250\\s+4021"));
    EXPECT_TRUE(has(first, "\\n\\s+6\\s+602\\.750\\s*\\n")); // totals of the entries
    EXPECT_TRUE(has(first, "1234\\s+PICANHA\\s+BR-4021-0403\\s+10\\s+2\\s+25\\.500\\s+1001\\s+"
                           "CONGELADO\\s+MERCADO INTERNO"));
    EXPECT_TRUE(has(first, "1300\\s+ALCATRA COMPLETA\\s+BR-4021-0403\\s+5\\s+1\\s+1,234\\.500"));
    EXPECT_TRUE(has(first, "TOTAL DO DESTINO:\\s+15\\s+3\\s+1,260\\.000"));
    EXPECT_TRUE(has(first, "\\n\\s*UE\\s*\\n")); // the second qualification
    EXPECT_TRUE(has(first, "TOTAL DO DESTINO:\\s+3\\s+1\\s+12\\.250"));
    EXPECT_TRUE(has(first, "TOTAL\\s+18\\s+4\\s+1,272\\.250"));
    EXPECT_FALSE(has(first, "\\b1002\\b"));

    const QString &second = pages[1];
    EXPECT_TRUE(has(second, "1234\\s+PICANHA\\s+BR-4021-0403\\s+7\\s+1\\s+8\\.000\\s+1002"));
    EXPECT_TRUE(has(second, "TOTAL\\s+7\\s+1\\s+8\\.000"));
    EXPECT_FALSE(has(second, "Entradas")); // order 1002 has no entries
}

TEST_F(Pdf, CommandLineExportWritesAnArchivalPdf)
{
    const QString path = dir.filePath("r20a.pdf");
    r20::exportPdf(path, rows, context, fake.services(), {true});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("pdfaid:part"));
    EXPECT_EQ(pdfPages(path).size(), 2);
}

// A request that finds nothing prints one page: the header and footer with the title and user
// from the context, and one line saying so. The same generator then prints a report with rows
// as before, the title and user from the rows again.
TEST_F(Pdf, AnEmptyRequestPrintsTitleUserAndOneLineThenRowsPrintAsBefore)
{
    r20::ReportGenerator report(fake.services());
    context.userName = "DEMO";
    db::DataSet none = productRows({});
    const QString empty = dir.filePath("empty.pdf");
    report.exportPdf(empty, none, context, false, fixedOptions());
    const QStringList pages = pdfPages(empty);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(has(pages[0], "Rastreabilidade - Síntese de Produção \\(Desossa\\)"));
    EXPECT_TRUE(has(pages[0], "Linha de Produção: <Todas>"));
    EXPECT_TRUE(has(pages[0], "Nenhum registro encontrado para os filtros informados\\."));
    EXPECT_TRUE(has(pages[0], "Usuario:\\s+DEMO\\s+Emissão:")) << pages[0].toStdString();

    const QString full = dir.filePath("full.pdf");
    report.exportPdf(full, rows, context, false, fixedOptions());
    const QStringList fullPages = pdfPages(full);
    ASSERT_EQ(fullPages.size(), 2);
    EXPECT_TRUE(has(fullPages[0], "Usuario:\\s+OPERADOR\\s+Emissão:"));
    EXPECT_FALSE(has(fullPages[0], "Nenhum registro"));
}

} // namespace
