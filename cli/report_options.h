#pragma once
// The report's filters as options of the command line, shared by r20 export and r20 preview,
// and the window's request run on them.
// Defaults are the window's: production range today to today and on, slaughter range
// yesterday and off, all piece types, signatures on; today is the server's date.

#include "cli/commands.h"
#include "cli/stop_signals.h"
#include "data/global_library.h"
#include "reports/r20/output/report_context_type.h"
#include "reports/r20/output/report_generator.h"
#include "reports/r20/request/report_request.h"

#include <QDate>

#include <optional>

namespace cli {

// Connects the data module as the module does (its connection and session set-up) with the
// connection text in `file`; an unreadable file is an error naming it.
void openConnection(data::TGlobal_Library &library, const QString &file);

// The items of a list option (--orders, --destinations): comma-separated as given, or with
// "@FILE" the file's, one a line or comma-separated. The file is read as files::readInputFile
// reads it (never through a link or from another user's file that others may change), at most
// kMaxListFileBytes. An item that is empty or that `valid` refuses is a UsageError saying what
// it must be (`what`); for a file's item naming its line, never its text: the file may not be
// the one the user meant, and its lines would reach the report. Lists of thousands of orders
// pass the command line's limit on one argument (128 KiB on Linux).
inline constexpr qint64 kMaxListFileBytes = qint64(4) * 1024 * 1024;
QStringList listItems(const QString &option, const QString &value, bool (*valid)(const QString &item),
                      const QString &what);

// The filter options, shared by the commands that run the report's request, with
// --connection-file.
QList<QCommandLineOption> filterOptions();

struct DateRange {
    QDate from, to;
};

struct ReportOptions {
    QString connectionFile;
    std::optional<DateRange> production, slaughter; // none: the window's default
    r20::ReportFilters filters;                     // everything but the dates
};
ReportOptions reportOptions(const Arguments &args);

// One line for each range of the options that ends before it starts: the window allows such a
// range, and it selects nothing.
QStringList emptyRangeWarnings(const ReportOptions &options);

// A date written YYYY-MM-DD or dd/mm/yyyy; a UsageError naming the option otherwise.
QDate parseDate(const QString &option, const QString &text);

// The request the window runs, on the options' filters: connected as the module connects
// (the data module's connection and session set-up), the dates completed from the server's
// clock, the request run.
class ReportRequest {
public:
    explicit ReportRequest(const ReportOptions &options);
    ~ReportRequest();

    db::Connection &connection() { return library_.DBXConnection; }
    // The filters as run, the dates completed.
    const r20::ReportFilters &filters() const { return filters_; }
    const r20::ReportResult &result() const { return result_; }
    // What the window shows beside the filters; throws for a product that does not exist.
    r20::ReportContext context();
    r20::ReportServices services();

private:
    data::TGlobal_Library library_;
    InterruptOnStop stop_{[this] { library_.DBXConnection.interrupt(); }};
    r20::ReportFilters filters_;
    r20::ReportResult result_;
};

} // namespace cli
