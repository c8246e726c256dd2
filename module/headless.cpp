#include "module/headless.h"

#include "forms/messages.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace r20module {

int autoCloseDelay()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("R20_AUTO_CLOSE_MS", &ok);
    return ok && ms >= 0 ? ms : -1;
}

std::unique_ptr<forms::ScopedMessageHandler> headlessMessageHandler()
{
    if (autoCloseDelay() < 0)
        return nullptr;
    return std::make_unique<forms::ScopedMessageHandler>(
        [](forms::MessageKind kind, const QString &text) {
            static const char *const names[] = {"warning", "error", "information"};
            std::fprintf(stderr, "r20: %s: %s\n", names[int(kind)], text.toLocal8Bit().constData());
            std::fflush(stderr);
        });
}

void armAutoClose(QWidget *window)
{
    const int ms = autoCloseDelay();
    if (ms < 0)
        return;
    // A child of the window: it dies with the window, so no timer outlives it.
    auto *timer = new QTimer(window);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, window, &QWidget::close);
    timer->start(ms);
}

} // namespace r20module
