#include "controls/date_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

TDateEdit::TDateEdit(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    QLineEdit *line = lineEdit();
    const bool fromStart = line->selectedText() == line->text() || line->cursorPosition() == 0;
    if (digit && fromStart)
        setSelectedSection(sectionAt(0));
    QDateEdit::keyPressEvent(event);
}

// Skips QDateTimeEdit's own, which moves between the date's parts: Tab leaves the box.
bool TDateEdit::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace controls
