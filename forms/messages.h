#pragma once
// The message seam: every message box and beep of the module goes through here, so tests can
// answer the boxes (record them) instead of showing them.

#include <QString>

#include <functional>

namespace forms {

enum class MessageKind { Warning, Error, Information };

// A modal box with the kind's icon and one OK button, or the installed handler. A reference
// ("R20-1007") shows under the text, for a support ticket to quote.
void showMessage(MessageKind kind, const QString &text, const QString &reference = {});
inline void showWarning(const QString &text)
{
    showMessage(MessageKind::Warning, text);
}
inline void showError(const QString &text, const QString &reference = {})
{
    showMessage(MessageKind::Error, text, reference);
}
inline void showInformation(const QString &text)
{
    showMessage(MessageKind::Information, text);
}

// The default beep, or the installed handler.
void beep();

using MessageHandler = std::function<void(MessageKind kind, const QString &text)>;
using BeepHandler = std::function<void()>;

// Replaces how boxes are shown and beeps sounded while it lives, then restores what was
// there before. An empty handler leaves the real box or beep.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler onMessage, BeepHandler onBeep = {});
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler &) = delete;
    ScopedMessageHandler &operator=(const ScopedMessageHandler &) = delete;

private:
    MessageHandler previousMessage_;
    BeepHandler previousBeep_;
};

} // namespace forms
