#pragma once
// Query results as CSV: a header line of field names, then one line per row; fields that
// hold a comma, a quote or a line break are quoted, quotes doubled. Nulls are empty fields,
// numbers use the C locale, dates read "YYYY-MM-DD HH:MM:SS", binary values "<BLOB n bytes>".

#include "db/dataset.h"

#include <QTextStream>

namespace db {

QString csvField(const db::Value &value);
// Text for a file that people open in a spreadsheet: a text that a spreadsheet would run as a
// formula (starting with =, +, -, @, a tab or a carriage return; a lone "-" or "+" runs nothing)
// is written quoted after a single quote, which makes the spreadsheet show it as text; any other
// text as csvField does.
QString csvSpreadsheetText(const QString &text);
void writeCsv(const db::DataSet &data, QTextStream &out);

} // namespace db
