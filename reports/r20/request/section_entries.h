#pragma once
// The entries of every order section of a request, read with one statement per data set: the
// sections go to key 5 of TULMO.CLAUSULA_IN (NUMERO the order, DATA its production date), the
// set-based statements join that key in place of the per-order binds, and each section's rows
// are kept apart in memory, in the order the per-order statement gives them.

#include "db/connection.h"

#include <QDate>

#include <map>
#include <utility>
#include <vector>

namespace r20 {

// cds_RelEntradas and cds_RelEntrTotalPorHabilit for one order and production date.
struct EntriesData {
    db::DataSet detailed;
    db::DataSet byQualification;
};

struct OrderSection {
    double op = 0;
    QDate productionDate;
    int firstRow = 0;
};

// A row's DATA_PRODUCAO as a section's date: no date when it is null.
QDate productionDateOf(const db::Value &value);
// The value a section's production date binds as: null when it has none, never day zero.
db::Value sectionDay(const QDate &day);

// The order sections of the main rows (cds_Relatorio): the order and production date of the
// first row of each run of rows with the same OP, and that row.
std::vector<OrderSection> orderSections(const db::DataSet &relatorio);

class SectionEntries {
public:
    // Rewrites key 5 with the sections and reads both data sets for all of them; `params`
    // holds the entries statements' other binds (filters and grouping option).
    void read(db::Connection &connection, const std::vector<OrderSection> &sections,
              const db::Params &params);
    // The rows of a section that was read; for any other order and date, no rows with the
    // data sets' fields.
    EntriesData find(double op, const QDate &productionDate) const;

private:
    // The order and the production date in days (an invalid date binds as day zero).
    using Key = std::pair<double, double>;
    static Key keyOf(double op, const QDate &productionDate);
    void split(const db::DataSet &all, db::DataSet EntriesData::*target, bool dropOp);

    std::map<Key, EntriesData> sections_;
    EntriesData none_; // the fields, no rows
};

} // namespace r20
