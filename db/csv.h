#pragma once
// Query results as CSV: a header line of field names, then one line per row; fields that
// hold a comma, a semicolon, a quote or a line break are quoted, quotes doubled. Nulls are empty
// fields, numbers use the C locale, dates read "YYYY-MM-DD HH:MM:SS", binary values "<BLOB n bytes>".

#include "db/dataset.h"

#include <vector>

#include <memory>

namespace files {
class OutputFile;
}

namespace db {

QString csvField(const db::Value &value);
// Text for a file that people open in a spreadsheet: a text that a spreadsheet would run as a
// formula (its first character after blanks =, +, -, @, or a tab or a carriage return first; a
// lone "-" or "+" runs nothing) is written quoted after a single quote, which makes the
// spreadsheet show it as text; any other text as csvField does.
QString csvSpreadsheetText(const QString &text);
// The header line of the field names, and the line of one row; each ends with a line break.
QString csvHeaderLine(const std::vector<db::Field> &fields);
QString csvRowLine(const db::DataSet::Row &row);

// A field of a file people open in a spreadsheet: dates as YYYY-MM-DD (with the time only when
// they have one), numbers with a dot, text as csvSpreadsheetText writes it.
QString csvCell(const db::Value &value);

// A CSV file that appears only when complete (files::OutputFile). Each line is written as bytes
// and checked: a text stream would drop the rest of a partly written block (a full disk) without
// an error.
class CsvOutput {
public:
    CsvOutput(const QString &path, const QStringList &header);
    // Into an output opened by the caller (a file of a folder set, say); no header written.
    explicit CsvOutput(std::unique_ptr<files::OutputFile> file);
    ~CsvOutput();
    void line(const QStringList &fields);
    // A line already made, UTF-8, with its line break.
    void bytes(const QByteArray &line);
    void commit();

private:
    std::unique_ptr<files::OutputFile> file_;
};

} // namespace db
