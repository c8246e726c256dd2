// A field's text too long for its column is cut between whole characters in the page model, so
// the preview, its find and the PDF's text all hold exactly what shows.

#include "page_text.h"

#include "reporting/block.h"
#include "reporting/pdf_output.h"
#include "reporting/text_metrics.h"
#include "tests/support/pdf_text.h"
#include "tests/support/qt_print.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reporting;
using namespace testsupport;

namespace {

const Font kFont = arial(7);

// The text a field `width` mm wide prints for `value`; "(none)" when it prints nothing.
QString printed(const QString &value, double width)
{
    TextMetrics metrics;
    const Measure measure{metrics, [&](const Element &) { return value; }};
    const Block block = measureElements({field("f", "F", 0, 0, width, kFont)}, 4, false, measure);
    if (block.items.empty())
        return QStringLiteral("(none)");
    const auto &item = std::get<TextItem>(block.items.front());
    EXPECT_LE(metrics.width(kFont, item.text), width + 1e-9) << item.text.toStdString();
    return item.text;
}

TEST(CutText, EndsAtTheLastWholeCharacterThatFits)
{
    TextMetrics m;
    const QString vacuo = QStringLiteral("RESFRIADO A VACUO");
    // "Ç" written as C and a combining cedilla: one character, never cut in two.
    const QString decomposed = QStringLiteral("CONSERVAC\u0327A\u0303O");
    const double upToV = m.width(kFont, QStringLiteral("RESFRIADO A V"));
    const double halfA = m.width(kFont, QStringLiteral("A")) / 2;
    const struct {
        const char *name;
        QString value;
        double width;
        QString printed;
    } cases[] = {
        {"cut in the middle of a letter", vacuo, upToV + halfA, QStringLiteral("RESFRIADO A V")},
        {"cut exactly after a letter", vacuo, upToV, QStringLiteral("RESFRIADO A V")},
        {"cut just short of a letter's end", vacuo, upToV - 0.01, QStringLiteral("RESFRIADO A")},
        {"cut after a blank drops the blank", vacuo, m.width(kFont, QStringLiteral("RESFRIADO A ")),
         QStringLiteral("RESFRIADO A")},
        {"exactly fits", vacuo, m.width(kFont, vacuo), vacuo},
        {"no cut", vacuo, 100, vacuo},
        {"nothing fits", vacuo, halfA, QStringLiteral("(none)")},
        {"a mark stays with its letter", decomposed, m.width(kFont, QStringLiteral("CONSERVAC")) + 0.01,
         QStringLiteral("CONSERVAC\u0327")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printed(c.value, c.width), c.printed) << c.name;
}

// Two neighbouring columns in a PDF: its text is what the columns show, each apart.
TEST(CutText, PdfHoldsOnlyWhatShows)
{
    db::DataSet rows =
        table({"CONSERVACAO", "DESTINO"},
              {{db::Value::text("RESFRIADO A VACUO"), db::Value::text("ESTADOS UNIDOS")}});
    Report report;
    report.data = &rows;
    report.detail = band("detail", 4,
                         {field("conservacao", "CONSERVACAO", 138.6, 0, 17.5, kFont),
                          field("destino", "DESTINO", 156.4, 0, 28.6, kFont)});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cut.pdf");
    exportPdf(report, pdf);
    TextMetrics m;
    const QString shown = m.fitting(kFont, QStringLiteral("RESFRIADO A VACUO"), 17.5);
    ASSERT_LT(shown.size(), 17) << "the column must cut the value";
    const QString raw = pdftotext({QStringLiteral("-raw")}, pdf).trimmed();
    EXPECT_EQ(raw, shown + QStringLiteral(" ESTADOS UNIDOS"));
}

} // namespace
