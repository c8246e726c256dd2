#pragma once
// Loading an Oracle test database with the rows of an embedded database folder: every table
// of the five schema files is copied, through the access layer, into the table of the same
// name in the same schema (created beforehand by create_test_database.sql).

#include "db/connection.h"

#include <QString>

#include <vector>

namespace embedded {

struct CopiedTable {
    QString table; // "SCHEMA.TABLE"
    long long rows = 0;
};

// Empties each target table, then inserts the folder's rows in batches (one round trip per
// batch). DATE columns travel as dates, BLOBs as bytes. The target connection needs DELETE
// and INSERT on the tables (the administrator that created them). Throws db::Error.
std::vector<CopiedTable> copyDatabaseFolder(const QString &folder, db::Connection &target);

} // namespace embedded
