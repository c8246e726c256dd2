#pragma once
// Sorting and filtering of the loaded rows, as the grid's column titles offer them: a click on
// a title sorts, a right-click opens the column's filter menu. Neither runs the statement again.

#include <QSortFilterProxyModel>

#include <map>
#include <vector>

class QTableView;

namespace search {

struct ColumnFilter {
    enum class Mode { Equals, Contains };
    Mode mode = Mode::Equals;
    QString text; // compared with the cell's text; Contains ignores case
};

class RowFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit RowFilterProxy(QObject *parent = nullptr);

    void setColumnFilter(int column, const ColumnFilter &filter);
    void removeColumnFilter(int column);
    void clearFilters();
    bool hasColumnFilter(int column) const { return filters_.count(column) != 0; }

    // The source rows in the order and extent the view shows them.
    std::vector<int> visibleSourceRows() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::map<int, ColumnFilter> filters_;
};

// Right-click on a column title: "(Todos)", a "Contém" box and the column's first distinct
// values, each keeping only the rows that match.
void attachFilterMenu(QTableView *view, RowFilterProxy *proxy);

} // namespace search
