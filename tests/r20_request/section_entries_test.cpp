// The entries of every order section, read set-based for the whole request, against the
// per-order statements, on a generated demo database: every branch of both statements is
// reached there (orders with and without outputs, orders producing on two days, final
// origins, both band rules, matured pieces, goods received from another plant).

#include "plant.h"

#include "data/global_library.h"
#include "embedded/database_creator.h"
#include "module/connection_text.h"
#include "reports/r20/request/queries.h"
#include "reports/r20/request/report_request.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

const QDate kLastDay(2024, 5, 6);

// Every column of a data set, row by row.
QStringList allRows(const db::DataSet &data)
{
    QStringList columns;
    for (const db::Field &f : data.fields())
        columns << f.name;
    return rows(data, columns);
}

class SectionEntriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        embedded::CreateOptions options;
        options.baseDate = kLastDay;
        const embedded::CreatedDatabase created =
            embedded::createDatabase(dir_->filePath(QStringLiteral("db")), options);
        qputenv("R20_ROLE_PASSWORD", created.rolePassword.toLatin1());
        QFile file(created.connectionFiles.first());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        library_ = new data::TGlobal_Library;
        r20module::ConnectionText(QString::fromUtf8(file.readAll())).applyTo(library_->DBXConnection);
        library_->DBXConnection.open();
    }
    static void TearDownTestSuite()
    {
        delete library_;
        delete dir_;
    }

    static QTemporaryDir *dir_;
    static data::TGlobal_Library *library_;
};

QTemporaryDir *SectionEntriesTest::dir_ = nullptr;
data::TGlobal_Library *SectionEntriesTest::library_ = nullptr;

} // namespace

TEST_F(SectionEntriesTest, EverySectionHasThePerOrderStatementsRows)
{
    db::Connection &connection = library_->DBXConnection;
    const auto demoFilters = [](auto change) {
        r20::ReportFilters f = filtersFor(kLastDay.addDays(-9), kLastDay);
        f.slaughterFrom = f.slaughterTo = kLastDay;
        change(f);
        return f;
    };
    const struct {
        const char *name;
        r20::ReportFilters filters;
    } cases[] = {
        {"detailed", demoFilters([](auto &) {})},
        {"grouped by qualification",
         demoFilters([](auto &f) { f.groupEntriesByQualification = true; })},
        {"slaughter range and destinations", demoFilters([](auto &f) {
             f.filterSlaughterDates = true;
             f.slaughterFrom = kLastDay.addDays(-12);
             f.slaughterTo = kLastDay.addDays(-4);
             f.destinationsText = "UE\nMI";
         })},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const r20::ReportResult result = r20::runRequest(connection, c.filters);
        const r20::FormFlags &flags = result.flags();
        const std::vector<r20::OrderSection> &sections = result.sections();
        ASSERT_GT(sections.size(), 20u);
        int detailedRows = 0, groupedRows = 0;
        for (const r20::OrderSection &s : sections) {
            SCOPED_TRACE(QStringLiteral("order %1 on %2")
                             .arg(s.op)
                             .arg(s.productionDate.toString(Qt::ISODate))
                             .toStdString());
            const long long before = connection.statementCount();
            const r20::EntriesData read = result.entries(s.op, s.productionDate);
            EXPECT_EQ(connection.statementCount(), before); // from the rows the run read
            const db::Params params = r20::entriesParams(c.filters, flags, s.op, s.productionDate);
            const db::DataSet detailed = connection.query(r20::queries::relEntradas(), params);
            const db::DataSet grouped =
                connection.query(r20::queries::relEntrTotalPorHabilit(), params);
            EXPECT_EQ(allRows(read.detailed), allRows(detailed));
            EXPECT_EQ(allRows(read.byQualification), allRows(grouped));
            detailedRows += detailed.recordCount();
            groupedRows += grouped.recordCount();
        }
        // Both data sets had rows to compare under each option.
        EXPECT_GT(detailedRows, 0);
        EXPECT_GT(groupedRows, 0);
    }
}
