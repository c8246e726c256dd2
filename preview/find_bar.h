#pragma once
// FindBar: finds a word in the pages a PageViewer shows. Typing searches all pages at once and
// shows the first occurrence from the page on show when the bar opened; next and previous go round the
// whole report. Every occurrence is marked on its page, the current one in a stronger colour.

#include "preview/page_search.h"

#include <QFrame>

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace preview {

class PageViewer;

class FindBar : public QFrame {
    Q_OBJECT

public:
    FindBar(PageViewer *viewer, QWidget *parent = nullptr);

    // The word box (edtLocalizar).
    QLineEdit *wordBox() const { return edtLocalizar; }

    // Shows the bar with the word selected, ready to type over.
    void open();
    // Hides the bar and takes the marks off the pages.
    void close();
    // On a closed bar or without a word they open it instead.
    void findNext();
    void findPrevious();
    // Searches again (after the viewer got new pages).
    void search();
    // Searches the pages the viewer got from page index `firstPage` on, and adds what it finds.
    // The occurrence shown stays, unless none was found yet from the start page on and the user
    // has not stepped since: then the first one from there is shown, as search() would.
    void pagesAdded(int firstPage);

    const std::vector<TextMatch> &matches() const { return matches_; }
    int currentMatch() const { return current_; }

signals:
    void closed();

private:
    // Opens a hidden bar, searching its last word again, or puts the focus in an empty one;
    // false when the bar was already open with a word.
    bool reopen();
    int firstFromStart() const; // the first occurrence on the start page or after it, else 0
    void step(int direction);
    void showCurrent();
    void showCount();

    QLineEdit *edtLocalizar;
    QToolButton *btnAnterior;
    QToolButton *btnProxima;
    QToolButton *btnFechar;
    QLabel *lblOcorrencias; // "2 de 3"
    PageViewer *viewer_;
    std::vector<TextMatch> matches_;
    int current_ = -1;
    int startPage_ = 0;    // the page on show when the bar opened: typing searches from there
    bool stepped_ = false; // next or previous since the last search
};

} // namespace preview
