#pragma once
// Query results as CSV: a header line of field names, then one line per row; fields that
// hold a comma, a quote or a line break are quoted, quotes doubled. Nulls are empty fields,
// numbers use the C locale, dates read "YYYY-MM-DD HH:MM:SS", binary values "<BLOB n bytes>".

#include "db/dataset.h"

#include <QTextStream>

namespace cli {

QString csvField(const db::Value &value);
void writeCsv(const db::DataSet &data, QTextStream &out);

} // namespace cli
