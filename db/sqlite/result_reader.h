#pragma once
// Reads every row of a prepared SQLite statement into a DataSet, describing each column the
// way the Oracle backend would and applying the connection's type mapping.

#include "db/backend.h"
#include "db/dataset.h"
#include "db/sqlite/sqlite_handle.h"
#include "db/type_mapping.h"

namespace db::sqlite {

// A column's declared SQLite type as Oracle would describe it ("NUMBER(8)", "REAL",
// "DATE", "VARCHAR2(40)", "BLOB").
ColumnDescription describeDeclaredType(const QString &declared);

// `oracleSql` is the statement as written: names quoted there keep their case, every
// other column name is upper-cased, as Oracle returns it.
DataSet readResult(Statement &st, const QString &oracleSql);

// The same rows a block of at most `blockRows` at a time, each handed to `sink` (the first
// even when empty) until the rows end or it returns false. Columns without a declared type are
// described from the first block.
void readResultInBlocks(Statement &st, const QString &oracleSql, int blockRows, const BlockSink &sink);

} // namespace db::sqlite
