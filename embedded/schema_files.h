#pragma once
// Writing rows into the schema files of a database folder: open handles on the five files,
// and inserts by qualified table name ("TULMO_PCP.LOTE_ENTRADA") with prepared statements
// kept for reuse. Table and column names are checked before they go into statement text.

#include "db/sqlite/sqlite_handle.h"
#include "db/sqlite/transaction.h"
#include "db/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace embedded {

// One value of a row to insert; converts implicitly from the usual C++ and Qt values so that
// rows read naturally: {{"ID_TABELA_PCP", 1}, {"DESCRICAO", "OP 1"}, {"DATA", QDate(...)}}.
struct Cell {
    Cell(std::nullptr_t) : value(db::Value::null()) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Cell(T v) : value(db::Value::int64(static_cast<std::int64_t>(v)))
    {
    }
    template <typename T>
    requires std::same_as<T, bool> // exactly bool: no pointer or enum slips in as one
    Cell(T v) : value(db::Value::int64(v ? 1 : 0))
    {
    }
    template <typename T>
    requires std::is_enum_v<T> Cell(T v) : value(db::Value::int64(static_cast<std::int64_t>(v))) {}
    template <std::floating_point T>
    Cell(T v) : value(db::Value::real(static_cast<double>(v)))
    {
    }
    Cell(const char *v) : value(db::Value::text(QString::fromUtf8(v))) {}
    Cell(const QString &v) : value(db::Value::text(v)) {}
    Cell(const QDate &v) : value(db::Value::date(v)) {}
    Cell(const QDateTime &v) : value(db::Value::dateTime(db::DateTime::fromQDateTime(v))) {}
    Cell(const QByteArray &v) : value(db::Value::bytes(v)) {}
    Cell(db::Value v) : value(std::move(v)) {}

    db::Value value;
};

struct ColumnValue {
    QString column;
    Cell value;
};
using Row = std::vector<ColumnValue>;

// A prepared insert into one table with a fixed column list; values bind by position.
class TableInserter {
public:
    TableInserter(db::sqlite::Database &database, const QString &table, const QStringList &columns);
    void add(std::initializer_list<Cell> values);
    void add(const std::vector<db::Value> &values);
    long long rows() const { return rows_; }

private:
    void bindAndStep(int index, const db::Value &value);
    db::sqlite::Statement statement_;
    int columnCount_;
    long long rows_ = 0;
};

class SchemaFiles {
public:
    // Opens the existing schema files of the folder for writing.
    explicit SchemaFiles(const QString &folder);
    ~SchemaFiles();
    SchemaFiles(const SchemaFiles &) = delete;
    SchemaFiles &operator=(const SchemaFiles &) = delete;

    db::sqlite::Database &database(const QString &schema);

    // The inserter for a qualified table and column list, made on first use and kept.
    TableInserter &inserter(const QString &qualifiedTable, const QStringList &columns);
    void insert(const QString &qualifiedTable, const Row &row);

    // Rows inserted through this object, by qualified table name.
    std::map<QString, long long> rowCounts() const;

    // One transaction per schema file, for bulk loading; what is not committed when this
    // object goes is rolled back.
    void beginAll();
    void commitAll();
    void rollbackAll();

private:
    std::map<QString, std::unique_ptr<db::sqlite::Database>> databases_;
    std::map<QString, std::unique_ptr<TableInserter>> inserters_; // after databases_
    std::vector<db::sqlite::Transaction> transactions_;           // open ones, rolled back first
};

// Checks a name that goes into statement text: a letter, then letters, digits, _, $ or #,
// at most 30 characters. Throws errors::Error otherwise.
QString checkedIdentifier(const QString &name);

// Splits "SCHEMA.TABLE" into its checked, upper-cased parts; the schema must be one of the
// database's schemas. Throws errors::Error otherwise.
std::pair<QString, QString> splitQualifiedTable(const QString &qualifiedTable);

} // namespace embedded
