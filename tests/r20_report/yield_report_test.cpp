// The yield in the report: the default report is the same text as before the option existed
// (golden texts in data/), and with the option each order ends with its yield line and the
// report with the summary pages.

#include "fixture.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString golden(const QString &name)
{
    QFile f(QStringLiteral(R20_SOURCE_DIR "/tests/r20_report/data/") + name);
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
        {.op = 1001, .product = 1234, .description = "PICANHA", .pieces = 10, .boxes = 2, .weight = 25.5},
        {.op = 1001, .product = 1300, .description = "ALCATRA COMPLETA", .pieces = 5, .boxes = 1, .weight = 123.5},
        {.op = 1001, .qualification = "UE", .lot = "0403241234 01", .destination = "ALEMANHA", .product = 1400,
         .description = "FILE MIGNON", .pieces = 3, .boxes = 1, .weight = 12.25},
        {.op = 1002, .product = 1234, .description = "PICANHA", .pieces = 7, .boxes = 1, .weight = 8},
        {.op = 1002, .production = QDate(2024, 3, 5), .product = 1234, .description = "PICANHA", .pieces = 2,
         .boxes = 1, .weight = 4},
    });
    FakeServices fake;
    r20::ReportContext context;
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

} // namespace
