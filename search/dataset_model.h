#pragma once
// The grid's model over a data set: one column per field, in the statement's order, with the
// field names as titles. Optionally one column is the mark column (a check box over a 0/1
// field) and one field is the active flag, whose rows not flagged 1 are drawn in red.

#include "db/dataset.h"

#include <QAbstractTableModel>

#include <vector>

namespace search {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Raw values for sorting: numbers as numbers, dates as day counts, text as text.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setDataSet(db::DataSet rows);
    void clear() { setDataSet({}); }
    const db::DataSet &dataSet() const { return rows_; }

    void setMarkColumn(int column) { markColumn_ = column; } // -1: none
    int markColumn() const { return markColumn_; }
    void setFlagColumn(int column, bool colourRows); // -1: none
    int flagColumn() const { return flagColumn_; }

    bool isMarked(int row) const;
    enum class MarkChange { Set, Clear, Invert };
    // Changes the marks of the given rows at once.
    void changeMarks(const std::vector<int> &rows, MarkChange change);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void setMark(int row, bool marked);

    db::DataSet rows_;
    int markColumn_ = -1;
    int flagColumn_ = -1;
    bool colourRows_ = false;
};

} // namespace search
