#include "search/grid_focus.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

namespace search {

namespace {

// Paints the cell as usual, then a dotted frame in the text colour round the current one: the
// selection's text colour on a selected cell.
class CurrentCellFrame : public QStyledItemDelegate {
public:
    explicit CurrentCellFrame(QTableView *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Without the style's own focus mark: some styles wash it over the cell, greying the
        // selection's text.
        QStyleOptionViewItem unfocused(option);
        unfocused.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, unfocused, index);
        if (!grid_->hasFocus() || index != grid_->currentIndex())
            return;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(
            QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                 Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    QTableView *grid_;
};

class SpaceTicksRow : public QObject {
public:
    SpaceTicksRow(QTableView *grid, std::function<bool()> toggle)
        : QObject(grid), toggle_(std::move(toggle))
    {
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Taken from the grid: the tick column's own Space would tick the row a second time.
        return toggle_();
    }

private:
    std::function<bool()> toggle_;
};

} // namespace

void showFocusAndTickWithSpace(QTableView *grid, std::function<bool()> toggleCurrentRow)
{
    grid->setItemDelegate(new CurrentCellFrame(grid));
    new SpaceTicksRow(grid, std::move(toggleCurrentRow));
}

} // namespace search
