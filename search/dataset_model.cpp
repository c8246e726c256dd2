#include "search/dataset_model.h"

#include "data/module_format.h"

#include <QColor>

namespace search {

void DataSetModel::setDataSet(db::DataSet rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void DataSetModel::setFlagColumn(int column, bool colourRows)
{
    flagColumn_ = column;
    colourRows_ = colourRows && column >= 0;
}

bool DataSetModel::isMarked(int row) const
{
    return markColumn_ >= 0 && rows_.at(row, markColumn_).toDouble() != 0;
}

void DataSetModel::setMark(int row, bool marked)
{
    rows_.setAt(row, markColumn_, db::Value::int32(marked ? 1 : 0));
}

void DataSetModel::changeMarks(const std::vector<int> &rows, MarkChange change)
{
    if (markColumn_ < 0 || rows.empty())
        return;
    for (int row : rows)
        setMark(row, change == MarkChange::Set || (change == MarkChange::Invert && !isMarked(row)));
    const auto [low, high] = std::minmax_element(rows.begin(), rows.end());
    emit dataChanged(index(*low, markColumn_), index(*high, markColumn_), {Qt::CheckStateRole});
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const db::Value &value = rows_.at(index.row(), index.column());
    const bool mark = index.column() == markColumn_;
    switch (role) {
    case Qt::DisplayRole: return mark ? QVariant() : QVariant(data::asText(value));
    case Qt::CheckStateRole:
        return mark ? QVariant(isMarked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ForegroundRole:
        if (!colourRows_)
            return {};
        return rows_.at(index.row(), flagColumn_).toString() == u"1" ? QColor(Qt::black)
                                                                     : QColor(255, 0, 0);
    case SortRole:
        if (value.isNull())
            return {};
        if (value.isNumeric())
            return value.toDouble();
        if (value.kind() == db::Kind::DateTime)
            return value.toDateTime().days;
        return value.toString();
    default: return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != markColumn_ || role != Qt::CheckStateRole)
        return false;
    setMark(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == markColumn_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole || section < 0 || section >= rows_.fieldCount() ||
        section == markColumn_)
        return {};
    return rows_.fields()[section].name;
}

} // namespace search
