#pragma once
// The report's filters as options of the command line, shared by r20 export and r20 preview,
// and the window's request run on them.
// Defaults are the window's: production range today to today and on, slaughter range
// yesterday and off, all piece types, signatures on; today is the server's date.

#include "cli/commands.h"
#include "data/global_library.h"
#include "reports/r20/report_context_type.h"
#include "reports/r20/report_generator.h"

#include <QDate>

#include <memory>
#include <optional>

namespace r20 { class ReportData; }

namespace cli {

// Connects the data module as the module does (its connection and session set-up) with the
// connection text in `file`; an unreadable file is an error naming it.
void openConnection(data::TGlobal_Library &library, const QString &file);

// The filter options, shared by the commands that run the report's request, with
// --connection-file.
QList<QCommandLineOption> filterOptions();

struct DateRange {
    QDate from, to;
};

struct ReportOptions {
    QString connectionFile;
    std::optional<DateRange> production, slaughter;   // none: the window's default
    r20::ReportFilters filters;                        // everything but the dates
};
ReportOptions reportOptions(const Arguments &args);

// A date written YYYY-MM-DD or dd/mm/yyyy; a UsageError naming the option otherwise.
QDate parseDate(const QString &option, const QString &text);

// The request the window runs, on the options' filters: connected as the module connects
// (the data module's connection and session set-up), the dates completed from the server's
// clock, the data sets loaded.
class ReportRequest {
public:
    explicit ReportRequest(const ReportOptions &options);
    ~ReportRequest();

    db::Connection &connection() { return library_.DBXConnection; }
    // The filters as run, the dates completed.
    const r20::ReportFilters &filters() const { return filters_; }
    r20::ReportData &data() { return *data_; }
    // What the window shows beside the filters; throws for a product that does not exist.
    r20::ReportContext context();
    r20::ReportServices services();

private:
    data::TGlobal_Library library_;
    r20::ReportFilters filters_;
    r20::FormFlags flags_;
    std::unique_ptr<r20::ReportData> data_;
};

} // namespace cli
