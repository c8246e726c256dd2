#pragma once
// DataSet: every row of a query, held in memory, with a cursor. Fields are found by name
// without regard to case. Edits change the in-memory copy only; nothing is written back.
//
// Copies share their rows until one of them is edited, and each copy has a cursor of its own:
// a copy is a cheap reader of rows that somebody else keeps (a request's result, say), and
// walking it moves nobody else's cursor.

#include "db/value.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

// The type a field is delivered as, after the connection's type mapping.
enum class FieldType { Int8, Int16, Int32, Int64, Double, DateTime, String, Blob };

struct Field {
    QString name; // as the database returns it (Oracle: upper case unless quoted)
    FieldType type = FieldType::String;
};

class DataSet {
public:
    using Row = std::vector<Value>;

    DataSet() = default;
    DataSet(std::vector<Field> fields, std::vector<Row> rows);
    DataSet(const DataSet &) = default;
    DataSet &operator=(const DataSet &) = default;
    // A moved-from data set is empty, not broken.
    DataSet(DataSet &&other) noexcept;
    DataSet &operator=(DataSet &&other) noexcept;
    ~DataSet() = default;

    const std::vector<Field> &fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(QStringView name) const; // -1 when there is no such field
    int recordCount() const { return int(rows_->size()); }
    bool isEmpty() const { return rows_->empty(); }

    // Cursor. A new data set stands on its first row.
    void first() { pos_ = 0; }
    void next()
    {
        if (pos_ < recordCount())
            ++pos_;
    }
    void moveTo(int row);
    bool eof() const { return pos_ >= recordCount(); }
    int position() const { return pos_; }

    // Values of the current row; throw db::Error for an unknown field or no current row.
    const Value &value(QStringView field) const;
    const Value &value(int fieldIndex) const;
    const Value &at(int row, int fieldIndex) const { return rows_->at(row).at(fieldIndex); }
    const Row &row(int index) const { return rows_->at(index); }

    // In-memory edits: of the current row, and of any row.
    void setValue(QStringView field, Value value);
    void setAt(int row, int fieldIndex, Value value)
    {
        ownRows().at(row).at(fieldIndex) = std::move(value);
    }

private:
    int requireField(QStringView name) const;
    void requireRow() const;
    std::vector<Row> &ownRows(); // the rows, unshared first if another copy holds them
    static std::shared_ptr<std::vector<Row>> noRows(); // shared by every empty data set

    std::vector<Field> fields_;
    std::shared_ptr<std::vector<Row>> rows_ = noRows();
    int pos_ = 0;
};

} // namespace db
