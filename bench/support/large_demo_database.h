#pragma once
// The benchmark-size demo database (300 orders, about 100,000 boxes over 30 production days),
// created once per process in a temporary folder, with a connection opened as the module
// opens it (the data module's session set-up).

#include "data/global_library.h"
#include "reports/r20/request/filter_state.h"

#include <QDate>
#include <QTemporaryDir>

namespace bench {

class LargeDemoDatabase {
public:
    static constexpr int kDays = 30;
    static LargeDemoDatabase &instance();

    db::Connection &connection() { return library_.DBXConnection; }
    // The window's defaults over all 30 production days.
    r20::ReportFilters filters() const;

private:
    LargeDemoDatabase();

    const QDate lastDay_{2024, 5, 31};
    QTemporaryDir dir_;
    data::TGlobal_Library library_;
};

} // namespace bench
