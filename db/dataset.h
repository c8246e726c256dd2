#pragma once
// DataSet: every row of a query, held in memory, with a cursor. Fields are found by name
// without regard to case. Edits change the in-memory copy only; nothing is written back.

#include "db/value.h"

#include <QString>

#include <vector>

namespace db {

// The type a field is delivered as, after the connection's type mapping.
enum class FieldType { Int8, Int16, Int32, Int64, Double, DateTime, String, Blob };

struct Field {
    QString name;   // as the database returns it (Oracle: upper case unless quoted)
    FieldType type = FieldType::String;
};

class DataSet {
public:
    using Row = std::vector<Value>;

    DataSet() = default;
    DataSet(std::vector<Field> fields, std::vector<Row> rows);

    const std::vector<Field> &fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(QStringView name) const;   // -1 when there is no such field
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    // Cursor. A new data set stands on its first row.
    void first() { pos_ = 0; }
    void next() { if (pos_ < int(rows_.size())) ++pos_; }
    void moveTo(int row);
    bool eof() const { return pos_ >= int(rows_.size()); }
    int position() const { return pos_; }

    // Values of the current row; throw db::Error for an unknown field or no current row.
    const Value &value(QStringView field) const;
    const Value &value(int fieldIndex) const;
    const Value &at(int row, int fieldIndex) const { return rows_.at(row).at(fieldIndex); }
    const Row &row(int index) const { return rows_.at(index); }

    // In-memory edits: of the current row, and of any row.
    void setValue(QStringView field, Value value);
    void setAt(int row, int fieldIndex, Value value) { rows_.at(row).at(fieldIndex) = std::move(value); }

private:
    int requireField(QStringView name) const;
    void requireRow() const;

    std::vector<Field> fields_;
    std::vector<Row> rows_;
    int pos_ = 0;
};

} // namespace db
