#include "controls/memo.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace controls {

bool TMemo::event(QEvent *event)
{
    const bool handled = QPlainTextEdit::event(event);
    // The frame is painted on the box itself, round the viewport: draw the focused one over it.
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = frameWidth();
        frame.state |= QStyle::State_Sunken | QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    }
    return handled;
}

} // namespace controls
