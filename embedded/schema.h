#pragma once
// The embedded database's schema: one Oracle DDL file per schema (TULMO_PCP, TULMO_PEC,
// TULMO_VEN, TULMO_FIS, TULMO_MAT), kept as a Qt resource. The files carry no schema prefix;
// each one is run inside its own schema (one SQLite file per schema here, a prefixed run on
// an Oracle test database elsewhere).

#include <QString>
#include <QStringList>

namespace db::sqlite {
class Database;
}

namespace embedded {

// The DDL text of a schema, as written (Oracle types). Throws errors::Error for an
// unknown schema.
QString schemaDdl(const QString &schema);

// The statements of a DDL text, split at the semicolons that end them; comments dropped.
QStringList splitStatements(const QString &ddl);

// Rewrites a DDL text for SQLite: a declared NUMBER(p,s) with s > 0 becomes REAL, because
// SQLite's numeric affinity would store 10.0 as the integer 10 and turn averages into integer
// division. NUMBER(p) and every other type stay as written.
QString toSqliteDdl(const QString &ddl);

// Creates the tables and indexes of one schema in an open SQLite file.
void createSchema(db::sqlite::Database &database, const QString &schema);

} // namespace embedded
