#include "search/column_filter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QWidgetAction>

#include <set>

namespace search {

namespace {

constexpr int kMenuValues = 40; // distinct values listed in a filter menu

// The first distinct texts of a column, sorted.
QStringList distinctValues(const QAbstractItemModel &source, int column)
{
    std::set<QString> values;
    for (int row = 0; row < source.rowCount() && int(values.size()) < kMenuValues; ++row)
        values.insert(source.index(row, column).data().toString());
    return {values.begin(), values.end()};
}

QWidgetAction *containsBox(QMenu *menu, RowFilterProxy *proxy, int column)
{
    auto *action = new QWidgetAction(menu);
    auto *box = new QWidget(menu);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(QStringLiteral("Contém:"), box));
    auto *edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("filterContains"));
    layout->addWidget(edit);
    QObject::connect(edit, &QLineEdit::returnPressed, menu, [=] {
        if (edit->text().isEmpty())
            proxy->removeColumnFilter(column);
        else
            proxy->setColumnFilter(column, {ColumnFilter::Mode::Contains, edit->text()});
        menu->close();
    });
    action->setDefaultWidget(box);
    return action;
}

} // namespace

RowFilterProxy::RowFilterProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
}

void RowFilterProxy::setColumnFilter(int column, const ColumnFilter &filter)
{
    filters_[column] = filter;
    invalidateRowsFilter();
}

void RowFilterProxy::removeColumnFilter(int column)
{
    filters_.erase(column);
    invalidateRowsFilter();
}

void RowFilterProxy::clearFilters()
{
    filters_.clear();
    invalidateRowsFilter();
}

std::vector<int> RowFilterProxy::visibleSourceRows() const
{
    std::vector<int> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        rows.push_back(mapToSource(index(row, 0)).row());
    return rows;
}

bool RowFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    for (const auto &[column, filter] : filters_) {
        const QString text = sourceModel()->index(sourceRow, column, sourceParent).data().toString();
        const bool match = filter.mode == ColumnFilter::Mode::Equals
                               ? text == filter.text
                               : text.contains(filter.text, Qt::CaseInsensitive);
        if (!match)
            return false;
    }
    return true;
}

void attachFilterMenu(QTableView *view, RowFilterProxy *proxy)
{
    QHeaderView *header = view->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QHeaderView::customContextMenuRequested, view, [=](const QPoint &pos) {
        const int column = header->logicalIndexAt(pos);
        if (column < 0 || !proxy->sourceModel())
            return;
        QMenu menu(view);
        menu.setObjectName(QStringLiteral("filterMenu"));
        menu.addAction(QStringLiteral("(Todos)"), [=] { proxy->removeColumnFilter(column); });
        menu.addAction(containsBox(&menu, proxy, column));
        menu.addSeparator();
        for (const QString &value : distinctValues(*proxy->sourceModel(), column))
            menu.addAction(value.isEmpty() ? QStringLiteral("(Vazios)") : value, [=] {
                proxy->setColumnFilter(column, {ColumnFilter::Mode::Equals, value});
            });
        menu.exec(header->mapToGlobal(pos));
    });
}

} // namespace search
