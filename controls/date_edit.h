#pragma once
// TDateEdit: a date box with a calendar pop-up, typed day by day as a masked entry. Tab and
// Shift+Tab move to the next or previous control, as in the module's other boxes, rather than
// from one part of the date to the next (the arrow keys do that).

#include <QDateEdit>

namespace controls {

class TDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateEdit(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace controls
