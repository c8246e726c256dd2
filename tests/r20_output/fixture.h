#pragma once
// Small in-memory data sets shaped like the report's three data sets.

#include "reports/r20/output/report_generator.h"

#include "db/dataset.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace testsupport {

// One row of cds_Relatorio; the rows of a test are given in the query's order.
struct ProductRow {
    int op = 1001;
    QDate production = QDate(2024, 3, 4);
    QString qualification = QStringLiteral("MI");
    QString lot;
    QString destination = QStringLiteral("MERCADO INTERNO");
    int product = 1234;
    QString description = QStringLiteral("PICANHA");
    double pieces = 10, boxes = 2, weight = 25.5;
};
db::DataSet productRows(const std::vector<ProductRow> &rows);

// One row of cds_RelEntradas / cds_RelEntrTotalPorHabilit.
struct EntryRow {
    QString description = QStringLiteral("TRASEIRO");
    int op = 1001;
    QString traceability = QStringLiteral("BR-4021-0103");
    QString qualification = QStringLiteral("UE");
    double total = 4, weight = 412.25;
};
db::DataSet detailedEntries(const std::vector<EntryRow> &rows);
db::DataSet groupedEntries(const std::vector<EntryRow> &rows);

// A report context whose header prints no date filter (both switches off).
r20::ReportContext contextWithoutDateFilters();

// Services that count what the report asks for.
struct FakeServices {
    std::optional<QImage> logo;
    bool logoFails = false;
    int logoCalls = 0;
    std::map<int, std::vector<EntryRow>> entries; // by order
    std::map<int, QString> lines;                 // production line by order
    std::vector<std::pair<double, QDate>> loads;

    r20::ReportServices services();
};

reporting::LayoutOptions fixedOptions(); // C locale, issue date 05/03/2024

} // namespace testsupport
