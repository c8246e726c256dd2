#pragma once
// Demo databases for the benchmarks, each created once per process in a temporary folder, with
// a connection opened as the module opens it (the data module's session set-up). The large one
// is the benchmark-size database (300 orders, about 100,000 boxes over 30 production days);
// the others are the same plant over a year, or its month on top of years of earlier
// production (DataSize::Year, DemoDataOptions::historyDays).

#include "data/global_library.h"
#include "embedded/demo_data.h"
#include "reports/r20/request/filter_state.h"

#include <QDate>
#include <QTemporaryDir>

namespace bench {

class DemoDatabase {
public:
    // Created on first use: `size` with `historyYears` of earlier production.
    static DemoDatabase &of(embedded::DataSize size, int historyYears = 0);

    db::Connection &connection() { return library_.DBXConnection; }
    // The window's defaults over every production day of the size (not the history's).
    r20::ReportFilters filters() const;
    // The last production day.
    QDate lastDay() const { return lastDay_; }
    int days() const { return days_; }
    // Seconds the creation took (generation and statistics).
    double creationSeconds() const { return creationSeconds_; }

private:
    DemoDatabase(embedded::DataSize size, int historyYears);

    const QDate lastDay_{2024, 5, 31};
    int days_;
    double creationSeconds_ = 0;
    QTemporaryDir dir_;
    data::TGlobal_Library library_;
};

// The benchmark-size database, 30 production days.
class LargeDemoDatabase {
public:
    static constexpr int kDays = 30;
    static DemoDatabase &instance() { return DemoDatabase::of(embedded::DataSize::Bench); }
};

} // namespace bench
