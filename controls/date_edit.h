#pragma once
// TDateEdit: a date box with a calendar pop-up, typed as a masked entry: the digits of the date
// one after the other ("15112026"), each part moving on to the next when full. Typing into the
// whole selected text or at its start begins again at the first part. Tab and Shift+Tab move to
// the next or previous control, as in the module's other boxes, rather than from one part of the
// date to the next (the arrow keys do that).

#include <QDateEdit>

namespace controls {

class TDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateEdit(QWidget *parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace controls
