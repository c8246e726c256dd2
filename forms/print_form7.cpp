#include "forms/print_form7.h"

#include "forms/abort.h"
#include "forms/handlers.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace forms {

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent) : TCF_Global_Form7(parent)
{
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);

    B_Visualiza = commandButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"), Glyph::View);
    B_Imprime = commandButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"), Glyph::Print);
    Template_Separator2 = new QWidget(toolBar);
    Template_Separator2->setObjectName(QStringLiteral("Template_Separator2"));
    Template_Separator2->setFixedSize(8, 26);
    addToToolBar(Template_Separator2);
    B_Sair = commandButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), Glyph::Leave);

    EventoVisualizaFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject *sender) { B_ImprimeClick(sender); };
    connect(B_Visualiza, &QToolButton::clicked, this,
            guarded([this] { ExecutaVisualizaFilho(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this,
            guarded([this] { ExecutaImprimeFilho(B_Imprime); }));
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(B_Sair); }));

    // The pop-up menu is the window's context menu, and its shortcuts work anywhere in it.
    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    addMenuCommand(QStringLiteral("&Visualiza"), QKeySequence(Qt::CTRL | Qt::Key_I), B_Visualiza);
    addMenuCommand(QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), B_Imprime);
    Print_PopupMenu->addSeparator();
    addMenuCommand(QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Print_PopupMenu->popup(mapToGlobal(pos)); });
}

QToolButton *TCF_Print_Form7::commandButton(const QString &name, const QString &caption,
                                            const QString &toolTip, Glyph kind)
{
    QToolButton *button = forms::commandButton(toolBar, caption, toolTip, kind, QSize(65, 26), 10);
    button->setObjectName(name);
    addToToolBar(button);
    return button;
}

void TCF_Print_Form7::addMenuCommand(const QString &caption, const QKeySequence &shortcut,
                                     QToolButton *button)
{
    QAction *action = Print_PopupMenu->addAction(caption);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, button, [button] { button->click(); });
    addAction(action);
}

QToolButton *TCF_Print_Form7::addCommand(const QString &name, const QString &caption,
                                         const QString &toolTip, Glyph kind,
                                         const QKeySequence &shortcut, Handler handler)
{
    QToolButton *button = commandButton(name, caption, toolTip, kind);
    connect(button, &QToolButton::clicked, this,
            guarded([this, button, handler = std::move(handler)] { executaFilho(handler, button); }));
    if (!ownCommands_) {
        Print_PopupMenu->addSeparator();
        ownCommands_ = true;
    }
    addMenuCommand(caption, shortcut, button);
    return button;
}

void TCF_Print_Form7::ExecutaVisualizaFilho(QObject *sender)
{
    executaFilho(EventoVisualizaFilho, sender);
}

void TCF_Print_Form7::ExecutaImprimeFilho(QObject *sender)
{
    executaFilho(EventoImprimeFilho, sender);
}

void TCF_Print_Form7::executaFilho(const Handler &handler, QObject *sender)
{
    // Leaving the focused control runs its exit handler now, so what was being typed takes
    // effect before the command; that handler's own failure is shown where it happens.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (BotaoClicado)
        abortSilently();
    BotaoClicado = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    if (handler)
        handler(sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject *)
{
}

void TCF_Print_Form7::B_ImprimeClick(QObject *)
{
}

void TCF_Print_Form7::B_SairClick(QObject *)
{
    close();
}

} // namespace forms
