#include "forms/messages.h"

#include "errors/catalogue.h"

#include <QApplication>
#include <QMessageBox>

namespace forms {

namespace {

MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

BeepHandler &beepHandler()
{
    static BeepHandler handler;
    return handler;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: break;
    }
    return QMessageBox::Information;
}

QString titleOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Aviso");
    case MessageKind::Error: return QStringLiteral("Erro");
    case MessageKind::Information: break;
    }
    return QStringLiteral("Informação");
}

} // namespace

void showMessage(MessageKind kind, const QString &text, const QString &reference)
{
    // A copy: the handler may replace itself while it runs.
    if (const MessageHandler handler = messageHandler()) {
        handler(kind, text);
        return;
    }
    QMessageBox box(iconOf(kind), titleOf(kind), text, QMessageBox::Ok, QApplication::activeWindow());
    if (!reference.isEmpty())
        box.setInformativeText(errors::text(errors::Message::ErrorReference, {reference}));
    box.exec();
}

void beep()
{
    if (const BeepHandler handler = beepHandler()) {
        handler();
        return;
    }
    QApplication::beep();
}

ScopedMessageHandler::ScopedMessageHandler(MessageHandler onMessage, BeepHandler onBeep)
    : previousMessage_(std::exchange(messageHandler(), std::move(onMessage))),
      previousBeep_(std::exchange(beepHandler(), std::move(onBeep)))
{
}

ScopedMessageHandler::~ScopedMessageHandler()
{
    messageHandler() = std::move(previousMessage_);
    beepHandler() = std::move(previousBeep_);
}

} // namespace forms
