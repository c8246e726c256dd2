#include "db/sqlite/result_reader.h"

#include "db/sql_lexer.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <vector>

namespace db::sqlite {

ColumnDescription describeDeclaredType(const QString &declared)
{
    using Base = ColumnDescription::Base;
    static const QRegularExpression number(
        QStringLiteral("^(NUMBER|NUMERIC|DECIMAL)\\s*(\\(\\s*(\\d+)\\s*(,\\s*(-?\\d+)\\s*)?\\))?$"));
    const QString type = declared.trimmed().toUpper();
    if (const auto m = number.match(type); m.hasMatch())
        return {Base::Number, m.captured(3).toInt(), m.captured(5).toInt()};
    if (type.startsWith(u"INT"))
        return {Base::Number, 18, 0};
    if (type.startsWith(u"REAL") || type.startsWith(u"FLOAT") || type.startsWith(u"DOUBLE") ||
        type.startsWith(u"BINARY_DOUBLE") || type.startsWith(u"BINARY_FLOAT"))
        return {Base::Float, 0, 0};
    if (type.startsWith(u"DATE") || type.startsWith(u"TIMESTAMP"))
        return {Base::Date, 0, 0};
    if (type.startsWith(u"BLOB"))
        return {Base::Blob, 0, 0};
    return {Base::Text, 0, 0};
}

namespace {

// A column without a declared type (an expression): described from the values it holds.
// Numbers are Oracle NUMBERs of unknown precision; text that is all "YYYY-MM-DD HH:MM:SS"
// is a date, as Oracle's date expressions are.
ColumnDescription describeFromValues(const std::vector<DataSet::Row> &rows, int column)
{
    using Base = ColumnDescription::Base;
    bool number = false, text = false, blob = false, allDates = true;
    for (const DataSet::Row &row : rows) {
        const Value &v = row[column];
        if (v.isNull())
            continue;
        if (v.isNumeric()) {
            number = true;
        } else if (v.kind() == Kind::Bytes) {
            blob = true;
        } else {
            text = true;
            DateTime ignored;
            allDates =
                allDates && v.toString().size() == 19 && DateTime::fromIso(v.toString(), &ignored);
        }
    }
    if (blob)
        return {Base::Blob, 0, 0};
    if (text)
        return {allDates && !number ? Base::Date : Base::Text, 0, 0};
    if (number)
        return {Base::Number, 0, 0};
    return {Base::Text, 0, 0};
}

QStringList quotedNames(const QString &sql)
{
    QStringList names;
    for (const Token &t : tokenize(sql))
        if (t.type == TokenType::QuotedName)
            names << t.text.mid(1, t.text.size() - 2).toString();
    return names;
}

} // namespace

namespace {

// The result's fields, named as Oracle names them; `declared` tells which have a type declared.
std::vector<Field> describeColumns(Statement &st, const QString &oracleSql, std::vector<bool> &declared)
{
    const int columns = st.columnCount();
    const QStringList quoted = quotedNames(oracleSql);
    std::vector<Field> fields(columns);
    declared.assign(columns, false);
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st.handle(), i));
        fields[i].name = quoted.contains(name) ? name : name.toUpper();
        if (const char *decl = sqlite3_column_decltype(st.handle(), i)) {
            fields[i].type = mapType(describeDeclaredType(QString::fromUtf8(decl)));
            declared[i] = true;
        }
    }
    return fields;
}

// Up to `limit` more rows as stored (no limit when negative).
std::vector<DataSet::Row> readRows(Statement &st, int columns, qsizetype limit)
{
    std::vector<DataSet::Row> rows;
    while ((limit < 0 || qsizetype(rows.size()) < limit) && st.step()) {
        DataSet::Row row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = st.column(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

void describeFromRows(std::vector<Field> &fields, const std::vector<bool> &declared,
                      const std::vector<DataSet::Row> &rows)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!declared[i])
            fields[i].type = mapType(describeFromValues(rows, int(i)));
}

void deliverRows(const std::vector<Field> &fields, std::vector<DataSet::Row> &rows)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (DataSet::Row &row : rows)
            row[i] = deliver(fields[i].type, row[i]);
}

} // namespace

DataSet readResult(Statement &st, const QString &oracleSql)
{
    std::vector<bool> declared;
    std::vector<Field> fields = describeColumns(st, oracleSql, declared);
    std::vector<DataSet::Row> rows = readRows(st, int(fields.size()), -1);
    describeFromRows(fields, declared, rows);
    deliverRows(fields, rows);
    return DataSet(std::move(fields), std::move(rows));
}

void readResultInBlocks(Statement &st, const QString &oracleSql, int blockRows, const BlockSink &sink)
{
    std::vector<bool> declared;
    std::vector<Field> fields = describeColumns(st, oracleSql, declared);
    for (bool first = true;; first = false) {
        std::vector<DataSet::Row> rows = readRows(st, int(fields.size()), blockRows);
        if (first)
            describeFromRows(fields, declared, rows);
        deliverRows(fields, rows);
        const bool full = qsizetype(rows.size()) == blockRows;
        if (!sink(DataSet(fields, std::move(rows))) || !full)
            return;
    }
}

} // namespace db::sqlite
