#pragma once
// The demo-data generator: a coherent plant (companies, lines, products, sales orders,
// slaughter, quartering, chamber history, deboning weighings, production lots, separation
// lots, returns, goods received from other plants) around a base date, from a seeded
// generator, so the same seed and date always give the same rows.
//
// Companies: 1 (with logo; two deboning lines, one inactive line, a slaughter line),
// 2 (no logo; one deboning line, a slaughter line), 3 (with logo; another plant that sends
// traced goods). Every report branch is reached: outputs with and without separation lots,
// returns and goods-receipt lots (left out of the outputs), orders with weighings but no
// outputs, orders producing on two days, pieces with and without final origin, band 2
// pieces with and without chamber history, matured pieces, both band rules (company 1 uses
// the band rule, company 2 does not). A trace finds what it needs: carcasses with kill numbers
// in slaughter lots, weighings that name their carcass, boxes for sales orders to several
// countries, orders whose quarters come from two slaughter SIFs (received goods), orders whose
// boxes span two days, and gaps of each kind (a weighing without carcass, a carcass without
// slaughter lot, a box without sales order or without destination, a run without certificate).

#include <QDate>
#include <QString>

#include <map>

namespace embedded {

class SchemaFiles;

enum class DataSize {
    Demo,  // 8 production days, 40 deboning orders, about 3,000 boxes
    Bench, // 30 production days, 300 deboning orders, about 100,000 boxes
    Year,  // the bench plant over 365 production days: 3,650 deboning orders
};

struct DemoDataOptions {
    DataSize size = DataSize::Demo;
    quint64 seed = 1;
    QDate baseDate; // the last production day; today when invalid
    // Earlier production before the size's days, at the same rate (orders per day). Those days
    // get the same rows with or without it.
    int historyDays = 0;
};

// Rows written, by qualified table name ("TULMO_PCP.LOTE_ENTRADA").
using RowCounts = std::map<QString, long long>;

// Fills the (empty) schema files. The caller owns the transaction.
RowCounts generateDemoData(SchemaFiles &files, const DemoDataOptions &options);

// Parses "demo", "bench" or "year"; returns false for anything else.
bool parseDataSize(const QString &text, DataSize *size);

} // namespace embedded
