#include "embedded/oracle/folder_copy.h"

#include "db/error.h"
#include "db/identifier.h"
#include "db/oracle/oracle_backend.h"
#include "db/sqlite/database_folder.h"
#include "db/sqlite/sqlite_handle.h"

#include <QStringList>

namespace embedded {

using db::Connection;
using db::DateTime;
using db::Params;
using db::Value;
namespace sqlite = db::sqlite;

namespace {

// Table and column names go into statement text: letters, digits and _ only.
QString checkedName(const QString &name)
{
    if (!db::isPlainName(name, {.dollarAndHash = false}))
        throw db::Error(QStringLiteral("Unexpected name in the database folder: %1").arg(name));
    return name.toUpper();
}

struct Column {
    QString name;
    bool isDate = false;
};

QStringList tablesOf(sqlite::Database &file)
{
    sqlite::Statement st =
        file.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                    "LIKE 'sqlite%' ORDER BY name"));
    QStringList tables;
    while (st.step())
        tables << checkedName(st.column(0).toString());
    return tables;
}

std::vector<Column> columnsOf(sqlite::Database &file, const QString &table)
{
    sqlite::Statement st = file.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    std::vector<Column> columns;
    while (st.step())
        columns.push_back({checkedName(st.column(1).toString()),
                           st.column(2).toString().compare(u"DATE", Qt::CaseInsensitive) == 0});
    return columns;
}

// Dates are stored as ISO text in the embedded files.
Value toOracle(const Column &c, const Value &stored)
{
    if (!c.isDate || stored.isNull())
        return stored;
    DateTime d;
    if (DateTime::fromIso(stored.toString(), &d))
        return Value::dateTime(d);
    return Value::dateTime(stored.toDateTime());
}

long long copyTable(sqlite::Database &file, const QString &schema, const QString &table,
                    Connection &target)
{
    const std::vector<Column> columns = columnsOf(file, table);
    QStringList names, binds;
    for (size_t i = 0; i < columns.size(); ++i) {
        names << columns[i].name;
        binds << QStringLiteral(":P%1").arg(i + 1);
    }
    const QString qualified = schema + u'.' + table;
    target.execute(QStringLiteral("DELETE FROM ") + qualified);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(qualified, names.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")));
    sqlite::Statement st = file.prepare(
        QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(names.join(QStringLiteral("\", \"")), table));
    std::vector<Params> batch;
    long long copied = 0;
    const auto flush = [&] {
        target.executeBatch(insert, batch);
        copied += qsizetype(batch.size());
        batch.clear();
    };
    while (st.step()) {
        Params row;
        for (size_t i = 0; i < columns.size(); ++i)
            row.set(QStringLiteral("P%1").arg(i + 1), toOracle(columns[i], st.column(int(i))));
        batch.push_back(std::move(row));
        if (batch.size() == db::oracle::kBatchRows)
            flush();
    }
    flush();
    return copied;
}

} // namespace

std::vector<CopiedTable> copyDatabaseFolder(const QString &folder, Connection &target)
{
    std::vector<CopiedTable> copied;
    for (const QString &schema : sqlite::schemaNames()) {
        sqlite::Database file(sqlite::schemaFilePath(folder, schema), false, true);
        for (const QString &table : tablesOf(file))
            copied.push_back({schema + u'.' + table, copyTable(file, schema, table, target)});
    }
    return copied;
}

} // namespace embedded
