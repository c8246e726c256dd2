// The generation logic of R20 on the page model: what is shown, hidden, loaded and sized while the
// report is laid out.

#include "fixture.h"
#include "page_text.h"

#include "data/module_format.h"
#include "reporting/definition.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using reporting::Page;
using reporting::TextItem;
using testsupport::findItem;
using testsupport::findItems;
using testsupport::findText;

namespace {

class Generation : public testing::Test {
protected:
    std::vector<Page> run(const std::vector<ProductRow> &rows)
    {
        db::DataSet data = productRows(rows);
        return generator.pages(data, context, fixedOptions());
    }

    FakeServices fake;
    r20::ReportGenerator generator{fake.services()};
    r20::ReportContext context = testsupport::contextWithoutDateFilters();
};

TEST_F(Generation, EntryDescriptionOfMoreThanTenCharactersPrintsSmaller)
{
    fake.entries[1001] = {
        {.description = "ABCDEFGHIJ"}, {.description = "ABCDEFGHIJK"}, {.description = "ABCDEFGHIJ"}};
    const Page page = run({{}}).at(0);
    const auto items = findItems(page, "ppDBMemoDescricaoMP");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->font.pointSize, 8);
    EXPECT_EQ(items[1]->font.pointSize, 6);
    EXPECT_EQ(items[2]->font.pointSize, 8); // set again for every row
    EXPECT_TRUE(items[0]->font.bold);
}

TEST_F(Generation, EntriesAreReloadedForEachOrderWithItsFirstProductionDate)
{
    fake.entries[1001] = {{.description = "TRASEIRO", .op = 1001}};
    fake.entries[1002] = {{.description = "DIANTEIRO", .op = 1002}};
    const auto pages = run({{.op = 1001, .production = QDate(2024, 3, 4)},
                            {.op = 1001, .production = QDate(2024, 3, 6), .product = 1300},
                            {.op = 1002, .production = QDate(2024, 3, 7)}});
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::pair<double, QDate>> expected{{1001, QDate(2024, 3, 4)},
                                                         {1002, QDate(2024, 3, 7)}};
    EXPECT_EQ(fake.loads, expected);
    EXPECT_NE(findText(pages[0], "TRASEIRO"), nullptr);
    EXPECT_EQ(findText(pages[0], "DIANTEIRO"), nullptr);
    EXPECT_NE(findText(pages[1], "DIANTEIRO"), nullptr);
    EXPECT_EQ(findItem(pages[1], "ppDBCalc11")->text, "4"); // the list's totals restart per order
}

TEST_F(Generation, ExactlyOneEntriesListIsShown)
{
    fake.entries[1001] = {{.description = "TRASEIRO"}, {.description = "TRASEIRO MATURADO"}};
    Page detailed = run({{}}).at(0);
    EXPECT_NE(findItem(detailed, "ppLabelOP1"), nullptr);
    EXPECT_EQ(findItem(detailed, "ppLabelHabilitacao2"), nullptr);

    context.filters.groupEntriesByQualification = true;
    Page grouped = run({{}}).at(0);
    EXPECT_EQ(findItem(grouped, "ppLabelOP1"), nullptr);
    EXPECT_NE(findItem(grouped, "ppLabelHabilitacao2"), nullptr);
    EXPECT_EQ(findItems(grouped, "ppDBCalc4").size(), 2u); // one subtotal per piece type
    EXPECT_EQ(findItem(grouped, "ppDBCalc6")->text, "8");  // TOTAL GERAL of both
}

TEST_F(Generation, CaptionRowStandsBelowTheEntriesList)
{
    fake.entries[1001] = {{}, {}};
    const Page page = run({{}}).at(0);
    const double lastEntry = findItems(page, "ppDBTextOP1").back()->box.top();
    const double total = findItem(page, "ppDBCalc11")->box.top();
    const double caption = findItem(page, "ppLabelProduto")->box.top();
    EXPECT_GT(total, lastEntry);
    EXPECT_GT(caption, total);
    EXPECT_LT(caption - total, 12.0);
}

TEST_F(Generation, LotCaptionOnlyForALotCodeAndTheBandOnlyWhenAsked)
{
    const std::vector<ProductRow> rows{{.lot = ""}, {.lot = "0403241234 01", .product = 1300}};
    const Page off = run(rows).at(0);
    EXPECT_EQ(findItem(off, "ppLabel22"), nullptr);
    EXPECT_EQ(findItem(off, "ppDBTextLote"), nullptr);
    const double qualOff = findItem(off, "ppDBTextHabilitacao")->box.top();
    EXPECT_NEAR(findItems(off, "ppDBTextCodigoProduto")[0]->box.top() - qualOff, 4.5 - 0.8, 1e-6);

    context.filters.breakByUsLot = true;
    const Page on = run(rows).at(0);
    const auto captions = findItems(on, "ppLabel22");
    ASSERT_EQ(captions.size(), 1u); // the run with an empty code prints a blank line
    EXPECT_EQ(captions[0]->text, "Lote EUA:");
    EXPECT_EQ(findItem(on, "ppDBTextLote")->text, "0403241234 01");
    const double qualOn = findItem(on, "ppDBTextHabilitacao")->box.top();
    EXPECT_NEAR(findItems(on, "ppDBTextCodigoProduto")[0]->box.top() - qualOn, 4.5 + 5.6 - 0.8, 1e-6);
}

TEST_F(Generation, SignaturesOffLeaveTheFooterInPlace)
{
    const Page with = run({{}}).at(0);
    for (const char *name :
         {"ppLineAssinatura1", "ppLineAssinatura2", "ppLabelAssinatura1", "ppLabelAssinatura2"})
        EXPECT_EQ(with.itemsOf(name).size(), 1u) << name;

    context.filters.showSignatures = false;
    const Page without = run({{}}).at(0);
    for (const char *name :
         {"ppLineAssinatura1", "ppLineAssinatura2", "ppLabelAssinatura1", "ppLabelAssinatura2"})
        EXPECT_TRUE(without.itemsOf(name).empty()) << name;
    EXPECT_EQ(findItem(without, "ppLabelFabricante")->box, findItem(with, "ppLabelFabricante")->box);
    EXPECT_NEAR(findItem(without, "ppLabelFabricante")->box.top(), 297 - 12.7 - 24.1 + 19.8, 1e-6);
}

TEST_F(Generation, IssueDateFollowsTheCompanySetting)
{
    const Page off = run({{}}).at(0);
    EXPECT_EQ(findItem(off, "ppSystemVariableEmissao"), nullptr);
    EXPECT_EQ(findItem(off, "ppLabelEmissao"), nullptr);
    context.flags.ImprimiDataEmissao = true;
    const Page page = run({{}}).at(0);
    EXPECT_EQ(findItem(page, "ppLabelEmissao")->text, "Emissão:");
    EXPECT_EQ(findItem(page, "ppSystemVariableEmissao")->text,
              data::formatShortDate(QDate(2024, 3, 5)));
}

TEST_F(Generation, CompanyWithoutLogoIsQueriedOncePerForm)
{
    run({{}});
    const Page second = run({{}}).at(0);
    EXPECT_EQ(fake.logoCalls, 1);
    EXPECT_TRUE(second.itemsOf("ppImage1").empty());
}

TEST_F(Generation, LogoIsKeptForLaterRunsAndAFailedLoadIsNotRetried)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    fake.logo = logo;
    run({{}});
    fake.logo.reset();
    const Page page = run({{}}).at(0);
    EXPECT_EQ(fake.logoCalls, 1);
    const auto images = page.itemsOf("ppImage1");
    ASSERT_EQ(images.size(), 1u);
    const auto &image = std::get<reporting::ImageItem>(*images[0]);
    EXPECT_EQ(image.box, QRectF(12.7 + 2.1, 12.7 + 2.1, 47.9, 16.1)); // stretched to its box

    FakeServices failing;
    failing.logoFails = true;
    r20::ReportGenerator other(failing.services());
    db::DataSet data = productRows({{}});
    EXPECT_EQ(other.pages(data, context, fixedOptions()).size(), 1u);
    EXPECT_EQ(other.pages(data, context, fixedOptions()).size(), 1u);
    EXPECT_EQ(failing.logoCalls, 1);
}

TEST_F(Generation, HeaderShowsTheFiltersAndThePageRow)
{
    context.filters.ordersText = "1001";
    const Page page = run({{}}).at(0);
    EXPECT_EQ(findItem(page, "ppLabel16")->text, "Ordem Produção: 1001");
    EXPECT_EQ(findItem(page, "ppLabel24"), nullptr); // no date filter: empty caption
    EXPECT_EQ(findItem(page, "ppDBTextProcesso")->text,
              "Rastreabilidade - Síntese de Produção (Desossa)");
    EXPECT_EQ(findItem(page, "ppDBTextUsuario")->text, "OPERADOR");
    EXPECT_EQ(findItem(page, "ppSystemVariablePagina")->text, "1");
}

TEST_F(Generation, NoRowsGiveAnEmptyPageWithoutLoadingEntries)
{
    const auto pages = run({});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(fake.loads.empty());
    EXPECT_NE(findItem(pages[0], "ppLabel20"), nullptr);
    EXPECT_EQ(findItem(pages[0], "ppLabelTotalOP"), nullptr);
}

} // namespace
