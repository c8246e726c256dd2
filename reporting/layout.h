#pragma once
// Lays a report definition over its data into pages. The report's before-print callback runs
// first; then the title, the groups and detail rows, and the summary flow down the pages, with the
// page header and footer on every page. Each page goes to the sink as soon as it is finished, so
// an output can write it and let it go.

#include "reporting/definition.h"
#include "reporting/page_model.h"

#include "db/value.h"
#include "plaintext/module_locale.h"

#include <QDate>
#include <QLocale>

#include <functional>
#include <vector>

namespace reporting {

struct LayoutOptions {
    QDate printDate = QDate::currentDate();     // what the print-date variable shows
    QLocale locale = plaintext::moduleLocale(); // separators of display patterns
    // The text of a value printed without a display pattern, and of the print date. When not
    // set: formatValue() and formatDate() of reporting/format.h with `locale`.
    std::function<QString(const db::Value &)> valueText;
    std::function<QString(const QDate &)> dateText;
};

void layoutReport(Report &report, PageSink &sink, const LayoutOptions &options = {});

// All pages at once, for a preview or a test.
std::vector<Page> layoutPages(Report &report, const LayoutOptions &options = {});

} // namespace reporting
