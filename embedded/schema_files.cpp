#include "embedded/schema_files.h"

#include "db/identifier.h"
#include "db/sqlite/database_folder.h"
#include "errors/error.h"

#include <QFileInfo>

#include <stdexcept>

namespace embedded {

using db::sqlite::Database;

QString checkedIdentifier(const QString &name)
{
    if (!db::isPlainName(name))
        throw errors::Error(QStringLiteral("Invalid identifier \"%1\"").arg(name.left(40)));
    return name.toUpper();
}

std::pair<QString, QString> splitQualifiedTable(const QString &qualifiedTable)
{
    const QStringList parts = qualifiedTable.split(QLatin1Char('.'));
    if (parts.size() != 2)
        throw errors::Error(
            QStringLiteral("Table \"%1\" is not written SCHEMA.TABLE").arg(qualifiedTable.left(80)));
    const QString schema = checkedIdentifier(parts[0]);
    if (!db::sqlite::schemaNames().contains(schema))
        throw errors::Error(QStringLiteral("Unknown schema %1").arg(schema));
    return {schema, checkedIdentifier(parts[1])};
}

TableInserter::TableInserter(Database &database, const QString &table, const QStringList &columns)
    : statement_(database,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")),
                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")))),
      columnCount_(int(columns.size()))
{
}

void TableInserter::add(std::initializer_list<Cell> values)
{
    if (int(values.size()) != columnCount_)
        throw errors::Error(QStringLiteral("Wrong number of values for the insert"));
    statement_.reset();
    int index = 1;
    for (const Cell &cell : values)
        statement_.bind(index++, cell.value);
    statement_.step();
    ++rows_;
}

void TableInserter::add(const std::vector<db::Value> &values)
{
    if (int(values.size()) != columnCount_)
        throw errors::Error(QStringLiteral("Wrong number of values for the insert"));
    statement_.reset();
    for (int i = 0; i < columnCount_; ++i)
        statement_.bind(i + 1, values[std::size_t(i)]);
    statement_.step();
    ++rows_;
}

SchemaFiles::SchemaFiles(const QString &folder)
{
    for (const QString &schema : db::sqlite::schemaNames()) {
        const QString path = db::sqlite::schemaFilePath(folder, schema);
        if (!QFileInfo::exists(path))
            throw errors::Error(QStringLiteral("Schema file %1 does not exist").arg(path));
        databases_[schema] = std::make_unique<Database>(path);
    }
}

SchemaFiles::~SchemaFiles() = default;

Database &SchemaFiles::database(const QString &schema)
{
    const auto it = databases_.find(schema.toUpper());
    if (it == databases_.end())
        throw errors::Error(QStringLiteral("Unknown schema %1").arg(schema.left(40)));
    return *it->second;
}

TableInserter &SchemaFiles::inserter(const QString &qualifiedTable, const QStringList &columns)
{
    const auto [schema, table] = splitQualifiedTable(qualifiedTable);
    if (columns.isEmpty())
        throw errors::Error(QStringLiteral("An insert needs at least one column"));
    QStringList names;
    for (const QString &column : columns)
        names << checkedIdentifier(column);
    const QString key = schema + QLatin1Char('.') + table + QLatin1Char('(') +
                        names.join(QLatin1Char(',')) + QLatin1Char(')');
    auto &slot = inserters_[key];
    if (!slot)
        slot = std::make_unique<TableInserter>(database(schema), table, names);
    return *slot;
}

void SchemaFiles::insert(const QString &qualifiedTable, const Row &row)
{
    QStringList columns;
    std::vector<db::Value> values;
    for (const ColumnValue &cv : row) {
        columns << cv.column;
        values.push_back(cv.value.value);
    }
    inserter(qualifiedTable, columns).add(values);
}

std::map<QString, long long> SchemaFiles::rowCounts() const
{
    std::map<QString, long long> counts;
    for (const auto &[key, inserter] : inserters_)
        counts[key.left(key.indexOf(QLatin1Char('(')))] += inserter->rows();
    return counts;
}

void SchemaFiles::beginAll()
{
    for (auto &[name, database] : databases_)
        transactions_.emplace_back(*database);
}

void SchemaFiles::commitAll()
{
    for (db::sqlite::Transaction &transaction : transactions_)
        transaction.commit();
    transactions_.clear();
}

void SchemaFiles::rollbackAll()
{
    transactions_.clear();
}

} // namespace embedded
