#pragma once
// The trace's statements, written once in Oracle SQL and kept as resources
// (reports/trace/request/queries/*.sql); the same text runs on the Oracle and the embedded backend.

#include <QString>
#include <QStringList>

namespace trace::queries {

// The text of queries/<name>.sql. Throws errors::ModuleError when it is missing.
QString statement(const QString &name);

// The names of every statement file, for checks over all of them.
QStringList names();

} // namespace trace::queries
