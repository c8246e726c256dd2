#include "forms/focus.h"

#include "forms/handlers.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {

int returning = 0;

class ExitFilter : public QObject {
public:
    ExitFilter(QWidget *control, std::function<void()> handler)
        : QObject(control), control_(control), handler_(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == control_ && event->type() == QEvent::FocusOut &&
            leavesControl(control_, static_cast<QFocusEvent *>(event)))
            runExitHandler(control_, handler_);
        return false;
    }

private:
    QWidget *control_;
    std::function<void()> handler_;
};

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget *control, std::function<bool(QKeyEvent *)> handler)
        : QObject(control), control_(control), handler_(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != control_ || event->type() != QEvent::KeyPress)
            return false;
        bool consumed = false;
        const bool ok = runHandler([&] { consumed = handler_(static_cast<QKeyEvent *>(event)); });
        return consumed || !ok;
    }

private:
    QWidget *control_;
    std::function<bool(QKeyEvent *)> handler_;
};

} // namespace

void onExit(QWidget *control, std::function<void()> handler)
{
    control->installEventFilter(new ExitFilter(control, std::move(handler)));
}

void onKeyDown(QWidget *control, std::function<bool(QKeyEvent *event)> handler)
{
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

bool leavesControl(const QWidget *control, const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: break;
    }
    // A window being hidden or destroyed loses its controls without leaving them.
    return !returningFocus() && control->window()->isVisible();
}

void runExitHandler(QWidget *control, const std::function<void()> &handler)
{
    if (!handler)
        return;
    QPointer<QWidget> alive(control);
    if (!runHandler(handler) && alive)
        returnFocus(control);
}

void returnFocus(QWidget *control)
{
    if (QApplication::focusWidget() == control || !control->isVisible())
        return;
    struct Returning {
        Returning() { ++returning; }
        ~Returning() { --returning; }
    } scope;
    control->setFocus(Qt::OtherFocusReason);
}

bool returningFocus()
{
    return returning > 0;
}

} // namespace forms
