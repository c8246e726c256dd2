#pragma once
// What the two search dialogs share: the white toolbar strip ("&OK", "&Cancela", "&Localizar"),
// the search controls (column box, operator box, word box, case options), the two context
// menus with their keys, and the connection their statements run on.
//
// Keys: F3 searches and Esc cancels anywhere in the window. Enter is decided by one key filter:
// in the word box it searches and moves to the grid, anywhere else it confirms. The menus only
// show "Enter"; no Enter shortcut is registered, so Qt never sees two claims on the key.

#include "db/dataset.h"
#include "search/search_text.h"

#include <QDialog>

class QLayout;

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace db {
class Connection;
}

namespace search {

class SearchDialog : public QDialog {
    Q_OBJECT

public:
    QWidget *Panel_ToolBar;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QWidget *Panel1;      // the search panel; each dialog lays it out
    QComboBox *ComboBox1; // search column
    QComboBox *ComboBox2; // operator
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QMenu *PopupMenu1; // the window's and the grid's: "&Localizar" F3, "OK" Enter, "Cancela" Esc
    QMenu *PopupMenu2; // the word box's: "Localizar" Enter
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QAction *Localizar1;

    void B_OKClick();
    void B_CancelaClick();
    virtual void B_LocalizaClick() = 0;
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();
    void Word_SearchChange();

protected:
    // The size and place the user gave the dialog last time (per dialog class), kept on hiding.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Statements run on `connection`, or on the data module's connection when it is null.
    SearchDialog(db::Connection *connection, QWidget *parent);

    db::Connection &connection() const;
    // The grid that Localizar focuses and whose context menu is PopupMenu1.
    void setGrid(QTableView *grid);
    QTableView *grid() const { return grid_; }

    CaseOption caseOption() const;
    // Lays out Panel1: the search controls, widening with the window, and the case options
    // stacked beside them.
    void layOutSearchPanel(QLayout *searchControls);
    // Fills the column box with the fields of `offered` (indexes into `fields`) and selects
    // `position` (1-based); a position outside the list leaves no selection.
    void fillColumnBox(const std::vector<db::Field> &fields, const QList<int> &offered, int position);
    void selectOperator(int position);
    // "WHERE ..." for the selected column, operator and case option and the word box's text.
    QString searchLine(db::Params &params) const;
    // Selects the word box's text once the window shows, so that typing replaces a word left
    // from the last call (the box's own pending updates would undo an earlier selection).
    void selectWordWhenShown();
    // Runs a handler as the GUI runs event handlers: errors go to the error box.
    static void run(const std::function<void()> &handler);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString geometryKey() const;
    void createToolBar();
    void createSearchControls();
    void createMenus();

    db::Connection *connection_;
    QTableView *grid_ = nullptr;
};

// The hourglass while it lives, restored however the scope ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace search
