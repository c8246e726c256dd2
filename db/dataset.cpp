#include "db/dataset.h"

#include "db/error.h"

#include <algorithm>
#include <utility>

namespace db {

DataSet::DataSet(std::vector<Field> fields, std::vector<Row> rows)
    : fields_(std::move(fields)), rows_(std::make_shared<std::vector<Row>>(std::move(rows)))
{
}

DataSet::DataSet(DataSet &&other) noexcept
    : fields_(std::move(other.fields_)), rows_(std::exchange(other.rows_, noRows())),
      pos_(std::exchange(other.pos_, 0))
{
}

DataSet &DataSet::operator=(DataSet &&other) noexcept
{
    fields_ = std::move(other.fields_);
    rows_ = std::exchange(other.rows_, noRows());
    pos_ = std::exchange(other.pos_, 0);
    return *this;
}

std::shared_ptr<std::vector<DataSet::Row>> DataSet::noRows()
{
    static const auto none = std::make_shared<std::vector<Row>>();
    return none;
}

int DataSet::fieldIndex(QStringView name) const
{
    for (int i = 0; i < int(fields_.size()); ++i)
        if (name.compare(fields_[i].name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSet::moveTo(int row)
{
    pos_ = std::clamp(row, 0, recordCount());
}

int DataSet::requireField(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

void DataSet::requireRow() const
{
    if (eof())
        throw Error(QStringLiteral("Data set has no current row"));
}

const Value &DataSet::value(QStringView field) const
{
    return value(requireField(field));
}

const Value &DataSet::value(int fieldIndex) const
{
    requireRow();
    return (*rows_)[pos_].at(fieldIndex);
}

void DataSet::setValue(QStringView field, Value value)
{
    const int i = requireField(field);
    requireRow();
    ownRows()[pos_][i] = std::move(value);
}

std::vector<DataSet::Row> &DataSet::ownRows()
{
    if (rows_.use_count() > 1)
        rows_ = std::make_shared<std::vector<Row>>(*rows_);
    return *rows_;
}

} // namespace db
