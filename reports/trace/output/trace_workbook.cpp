#include "reports/trace/output/trace_workbook.h"

#include "reports/r20/output/workbook_sheet.h"
#include "reports/trace/output/trace_tables.h"

namespace trace {

namespace {

r20::workbook::Format formatOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Plain: return r20::workbook::Format::Own;
    case ColumnKind::Whole: return r20::workbook::Format::Whole;
    case ColumnKind::Kg: return r20::workbook::Format::Three;
    case ColumnKind::Share: return r20::workbook::Format::Percent;
    case ColumnKind::Percent: return r20::workbook::Format::Tenths;
    }
    return r20::workbook::Format::Own;
}

void writeTable(r20::workbook::Book &book, const TraceTable &table)
{
    r20::workbook::Sheet &sheet = book.sheet(table.sheet);
    QStringList captions;
    for (const TraceColumn &c : table.columns)
        captions << c.caption;
    sheet.header(captions);
    for (const std::vector<db::Value> &row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            sheet.value(int(c), row[c], formatOf(table.columns[c].kind));
        sheet.nextRow();
    }
}

} // namespace

void writeTraceWorkbook(const QString &path, const TraceResult &result)
{
    const std::vector<TraceTable> tables = traceTables(result);
    r20::workbook::write(path, [&](r20::workbook::Book &book) {
        for (const TraceTable &t : tables)
            writeTable(book, t);
    });
}

} // namespace trace
