#pragma once
// TCF_Global_Form7: the base window of the report windows. A white toolbar strip across the
// top, a fixed border, centred on the screen, "MS Sans Serif" 8 point, and one keyboard rule:
// Enter moves to the next control in tab order (wrapping from the last to the first) and never
// reaches the control itself. Escape does not close the window.
//
// Derived windows place their controls at fixed positions of the client area (the strip takes
// its top 37 pixels), set their own size with setFixedSize() and put command buttons on the
// tool bar (ToolBar1) with addToToolBar().

#include <QDialog>
#include <QFont>

class QFrame;
class QKeyEvent;

namespace forms {

// "MS Sans Serif" of the given size, drawn with Liberation Sans.
QFont msSansSerif(int pointSize = 8, bool bold = false);

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    // Appends a widget to the tool bar, aligned to its top.
    void addToToolBar(QWidget *item);

protected:
    QWidget *toolBar; // ToolBar1: the command buttons' row inside the strip

    // The window's key-press rule (it sees every key before the focused control). Returns
    // true when it consumed the key.
    bool FormKeyPress(QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutToolBarStrip();

    QFrame *Panel_ToolBar;    // the white strip
    QFrame *Panel_TopToolBar; // its top margin
    QWidget *Template_Separator1;
    QFrame *Panel_Separator_1;
    QFrame *Bevel_Panel; // the sunken line under the strip
};

} // namespace forms
