#pragma once
// TCF_Print_Form7: the template of the report windows. Three toolbar commands, "Visualiza",
// "Imprime" and "Sair" (also Alt+V/I/S, and Ctrl+I, Ctrl+P, Ctrl+F4 through Print_PopupMenu,
// the window's context menu).
//
// A derived window supplies what "Visualiza" and "Imprime" do by overriding B_VisualizaClick /
// B_ImprimeClick, or by binding EventoVisualizaFilho / EventoImprimeFilho to its own handler
// (one handler may serve both and tell them apart by the sender, the clicked button). The
// template runs them behind a guard: the focused control is left first (its exit handler
// validates what was being typed; an error there is shown and does not stop the command), and
// a command clicked while another one runs is refused without a message. A derived window may
// add commands of its own after the three (addCommand), run behind the same guard.

#include "forms/global_form7.h"
#include "forms/tool_buttons.h"

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QToolButton;

namespace forms {

class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Print_Form7(QWidget *parent = nullptr);

    // The guarded commands the two buttons run. A refused command ends with the silent abort.
    void ExecutaVisualizaFilho(QObject *sender);
    void ExecutaImprimeFilho(QObject *sender);

    bool commandRunning() const { return BotaoClicado; }

protected:
    QToolButton *B_Visualiza;
    QToolButton *B_Imprime;
    QToolButton *B_Sair;

    // The template's own handlers do nothing.
    virtual void B_VisualizaClick(QObject *sender);
    virtual void B_ImprimeClick(QObject *sender);
    // Closes the window (ends the modal loop of a window shown with exec()).
    void B_SairClick(QObject *sender);

    using Handler = std::function<void(QObject *sender)>;
    bool BotaoClicado = false;
    Handler EventoVisualizaFilho; // calls B_VisualizaClick unless rebound
    Handler EventoImprimeFilho;   // calls B_ImprimeClick unless rebound

    // A toolbar button after Sair and the pop-up menu's last entry, with its shortcut, both
    // running `handler` behind the template's guard (the button is the sender).
    QToolButton *addCommand(const QString &name, const QString &caption, const QString &toolTip,
                            Glyph kind, const QKeySequence &shortcut, Handler handler);

private:
    void executaFilho(const Handler &handler, QObject *sender);
    QToolButton *commandButton(const QString &name, const QString &caption, const QString &toolTip,
                               Glyph kind);
    void addMenuCommand(const QString &caption, const QKeySequence &shortcut, QToolButton *button);

    QWidget *Template_Separator2;
    QMenu *Print_PopupMenu;
    bool ownCommands_ = false; // the menu's separator before the derived window's commands
};

} // namespace forms
