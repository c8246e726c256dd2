// The rows' keys: every text of an entries row and of an outputs row carries what the row stands
// for, so the preview can hand it back for a drill-down, and the key reads back whatever the text.

#include "fixture.h"
#include "page_text.h"

#include "reports/r20/output/row_key.h"

#include <gtest/gtest.h>

using namespace testsupport;
using r20::RowKey;

namespace {

class RowKeys : public testing::Test {
protected:
    reporting::Page run(bool grouped)
    {
        context.filters.groupEntriesByQualification = grouped;
        db::DataSet data = productRows({{.destination = "ESTADOS UNIDOS", .product = 1234},
                                        {.destination = "CHINA", .product = 1300}});
        return generator.pages(data, context, fixedOptions()).at(0);
    }

    FakeServices fake;
    r20::ReportGenerator generator{fake.services()};
    r20::ReportContext context = contextWithoutDateFilters();
};

QStringList keysOf(const reporting::Page &page, const QString &source)
{
    QStringList keys;
    for (const reporting::TextItem *t : findItems(page, source))
        keys << t->key;
    return keys;
}

TEST_F(RowKeys, EntriesRowsCarryTheirCodeSlaughterDayAndCertificate)
{
    fake.entries[1001] = {{.traceability = "BR-4021-0103"}, {.traceability = "BR-4021-0104"}};
    const QString first = keyText(RowKey::entry("BR-4021-0103", {2024, 3, 1}, "CS-77"));
    const QString second = keyText(RowKey::entry("BR-4021-0104", {2024, 3, 1}, "CS-77"));
    const reporting::Page detailed = run(false);
    EXPECT_EQ(keysOf(detailed, "ppDBTextRastreabilidade1"), QStringList({first, second}));
    EXPECT_EQ(keysOf(detailed, "ppDBTextPeso1"), QStringList({first, second})); // the whole row
    EXPECT_EQ(keysOf(detailed, "ppLabelOP1"), QStringList{QString()});          // not the caption
    EXPECT_EQ(keysOf(run(true), "ppDBTextRastreabilidade2"), QStringList({first, second}));
}

TEST_F(RowKeys, OutputsRowsCarryTheirOrderProductAndDestination)
{
    const reporting::Page page = run(false);
    const QStringList expected{keyText(RowKey::output(1001, 1234, "ESTADOS UNIDOS")),
                               keyText(RowKey::output(1001, 1300, "CHINA"))};
    EXPECT_EQ(keysOf(page, "ppDBTextCodigoProduto"), expected);
    EXPECT_EQ(keysOf(page, "ppDBTextPeso"), expected);
    // A click between a row's texts finds the row; the page header's texts carry nothing.
    const reporting::TextItem *weight = findItems(page, "ppDBTextPeso").at(1);
    EXPECT_EQ(page.keyAt({weight->box.left() - 0.5, weight->box.center().y()}), expected[1]);
    EXPECT_EQ(page.keyAt(findItem(page, "ppDBTextProcesso")->box.center()), QString());
}

TEST(RowKey, ReadsBackWhateverTheRowPrints)
{
    const RowKey cases[] = {
        RowKey::entry("011234301126", {2026, 11, 30}, "CS 1/2&3=4+5%#?"),
        RowKey::entry("", {}, "ÇÃO"),
        RowKey::output(48213, 1234, "ESTADOS UNIDOS & CANADÁ"),
        RowKey::output(7, 0, ""),
    };
    for (const RowKey &k : cases)
        EXPECT_EQ(r20::rowKeyOf(keyText(k)), k) << keyText(k).toStdString();
    EXPECT_EQ(r20::rowKeyOf("rastreio?op=7"), std::nullopt);
    EXPECT_EQ(r20::rowKeyOf("r20-saida?op=x"), std::nullopt);
}

} // namespace
