// What users type into the order and destination memos, at its worst: order lines that are no
// numbers or overflow, a memo of 100,000 orders, destinations with quotes and 4,000-character
// lines. A bad line stops the request with its own message; every value reaches the session
// filter table as a bound value, unchanged, and the report is laid out over it.

#include "plant.h"

#include "errors/error.h"
#include "reports/r20/output/report_context.h"
#include "reports/r20/request/report_request.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/request/request_keys.h"
#include "tests/reporting/page_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

class BadInput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plant_ = new Plant;
        plant_->order(100);
        plant_->item(1000, 100, 101);
        plant_->lot(1, 1000, kD, 10, 21);
        plant_->connect();
    }
    static void TearDownTestSuite() { delete plant_; }

    static Plant *plant_;
};

Plant *BadInput::plant_ = nullptr;

} // namespace

TEST_F(BadInput, AnOrderLineThatIsNoWholeNumberStopsTheRequestNamingIt)
{
    const char *lines[] = {"12x",
                           "1e3",
                           "0x10",
                           "1.5",
                           "1,5",
                           "12 ",
                           "--1",
                           "+",
                           "2147483648",
                           "-2147483649",
                           "99999999999999999999999999999999",
                           "１２"};
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        r20::ReportFilters filters = filtersFor();
        filters.ordersText =
            QStringLiteral("100\n") + QString::fromUtf8(line) + QStringLiteral("\n101");
        try {
            r20::runRequest(plant_->connection(), filters);
            ADD_FAILURE() << "the request ran";
        } catch (const r20::InvalidOrderNumber &e) {
            EXPECT_EQ(e.what(), "'" + std::string(line) + "' não é um número inteiro válido.");
        }
        EXPECT_EQ(plant_->key(1), QStringList{"100"}); // the lines before it
    }
    // The extremes of the range are numbers.
    r20::ReportFilters filters = filtersFor();
    filters.ordersText = QStringLiteral("2147483647\n-2147483648\n  +7");
    r20::runRequest(plant_->connection(), filters);
    EXPECT_EQ(plant_->key(1), QStringList({"2147483647", "-2147483648", "7"}));
}

TEST_F(BadInput, AMemoOfAHundredThousandOrdersGoesWholeIntoTheFilterTable)
{
    QStringList lines;
    for (int i = 1; i <= 100000; ++i)
        lines << QString::number(i);
    r20::ReportFilters filters = filtersFor();
    filters.ordersText = lines.join(QStringLiteral("\r\n"));
    const r20::ReportResult result = r20::runRequest(plant_->connection(), filters);
    EXPECT_EQ(plant_->key(1), lines);
    EXPECT_EQ(rows(result.rows(), {"OP"}), QStringList{"100"});
}

TEST_F(BadInput, DestinationsWithQuotesAndLongLinesAreStoredAsTypedAndPrinted)
{
    const QString longLine = QString(4000, u'Ç');
    const QStringList destinations = {"O'BRIEN", "\"UE\"", "UE'); DELETE TULMO.CLAUSULA_IN --", "''",
                                      longLine};
    r20::ReportFilters filters = filtersFor();
    filters.destinationsText = destinations.join(u'\n');
    const r20::ReportResult result = r20::runRequest(plant_->connection(), filters);
    EXPECT_EQ(plant_->key(3), destinations);
    EXPECT_EQ(result.flags().filtrarDestino, 1);
    db::DataSet rows = result.rows();
    EXPECT_EQ(rows.recordCount(), 0); // no lot goes to such a destination

    r20::ReportGenerator report(r20::reportServices(result, plant_->connection()));
    const r20::ReportContext context =
        r20::reportContext(plant_->connection(), filters, result.flags());
    const QString printed = pageTexts(report.pages(rows, context)).join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("O'BRIEN"))) << printed.left(400).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("UE'); DELETE TULMO.CLAUSULA_IN --")));
}

// The report's header needs the product's description: an unknown product stops it with the
// window's own message, as the command line shows it.
TEST_F(BadInput, AnUnknownProductStopsTheReportWithTheWindowsMessage)
{
    r20::ReportFilters filters = filtersFor();
    filters.product = 987654;
    const r20::FormFlags flags;
    try {
        r20::reportContext(plant_->connection(), filters, flags);
        ADD_FAILURE() << "no error";
    } catch (const errors::ModuleError &e) {
        EXPECT_EQ(e.id(), errors::Message::ProductNotFound);
        EXPECT_STREQ(e.what(), "ATENÇÃO! Produto não localizado. Por favor verifique.");
    }
}
