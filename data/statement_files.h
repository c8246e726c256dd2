#pragma once
// The statements a report keeps as Qt resources, one file <folder>/<name>.sql each, written once
// in Oracle SQL and run as they are on the Oracle and the embedded backend.

#include <QString>

namespace data {

// The text of <folder>/<name>.sql (folder such as ":/r20/queries"), read once per process.
// Throws errors::ModuleError naming `name` when there is no such file.
QString statementFile(const QString &folder, const QString &name);

} // namespace data
