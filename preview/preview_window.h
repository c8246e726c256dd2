#pragma once
// TCF_Preview7: the on-screen preview of a laid-out report, "Visualização". Shown maximised
// (941 x 658 and centred when restored), with a toolbar (close, print, paging with the page box,
// zoom, save as PDF, find), the page thumbnails beside the page viewer, a find bar and a status
// line. The pop-up menu's shortcuts work wherever the focus is in the window; Esc closes an open
// zoom list or find bar first, and the window only when nothing else is open.
//
// The report is laid out once per showing, from right after the window is up (generateReport),
// on a thread of its own: page 1 shows as soon as it is laid out, and the page count, the
// thumbnails and find follow the pages as they arrive; a page asked for before it arrives is shown
// when it does. Closing the window stops the layout. Printing and saving as PDF wait until every
// page is there: they are disabled until then. The page box has the focus and follows the page on
// show; Enter in it goes to the typed page (a number outside the report goes to the first or last
// page) and its other keys scroll and turn the pages (pageBoxKeyDown).
//
//   preview::TCF_Preview7 preview;                 // the caller owns the window
//   preview.Execute({[&](reporting::PageSink &sink) { generator.generate(rows, context, sink); },
//                    QStringLiteral("R20")});

#include "reporting/page_model.h"
#include "reporting/page_store.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;

namespace controls {
class TNumEdit;
}

namespace preview {

class BackgroundLayout;
class FindBar;
class PageOutline;
class PageThumbnails;
class PageViewer;

// What the preview shows: the report's pages, laid out when the window opens.
struct PreviewReport {
    // Lays the report out into the sink, page by page. It runs on a thread of its own while the
    // window shows the pages that are ready, so it may read only what stays unchanged until the
    // window has closed: no database, no widget. The sink throws to stop it when the window closes.
    std::function<void(reporting::PageSink &sink)> layout;
    QString title = QStringLiteral("Report"); // PDF title, and file name when none is given
    // Writes the report's data as an Excel workbook at the path; none: no "Exportar Excel".
    std::function<void(const QString &path)> exportWorkbook;
    // The suggested file name without its suffix, e.g. R20_2026-12-01_2026-12-02.
    QString fileName;
    // What a row's key (reporting::TextItem::key) leads to, offered as "Rastrear" in the pop-up
    // menu over the row and on a double click on it; none: keys are not offered.
    std::function<void(const QString &key)> followKey;

    // Every page at once, laid out on the calling thread (for a caller that does not show them).
    std::vector<reporting::Page> pages() const;
};

class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);
    ~TCF_Preview7() override;

    // Shows the window modally with the report; returns when it has been closed and its layout
    // has stopped. An error of the report's layout closes the window and is thrown from here.
    int Execute(PreviewReport report);

    // The page view (the command line and tests follow its pages).
    PageViewer *viewer() const { return pageView; }

    // The report has been laid out into the viewer during this showing: every page is there.
    bool Executed = false;

    // How the printer and pages, and the file to save (PDF or workbook, as the suggested
    // path's suffix says), are chosen: the system's dialogs unless replaced (tests answer them).
    // False or an empty path cancels.
    std::function<bool(QPrinter &printer, int pageCount)> ChoosePrinter;
    std::function<QString(const QString &suggestedPath)> ChooseSaveFile;
    // Asks the password of the certificate file for "Salvar PDF assinado…" into `password`;
    // false cancels. A dialog with the text hidden unless replaced.
    std::function<bool(const QString &certificateFile, QByteArray &password)> AskCertificatePassword;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void B_SalvaPdfClick();
    void saveSignedPdfClick();
    void writePdf(const QString &path) const;
    void B_ExportaExcelClick();
    void goToFirstPage();
    void goToPriorPage();
    void goToNextPage();
    void goToLastPage();
    void generateReport();
    void pageBoxExit();
    bool pageBoxKeyDown(QKeyEvent *event);
    void zoomChanged();
    void pageViewPageChange();
    void pageViewStatusChange();
    void printActionClick();
    void goToPageAsked();
    void zoomActionClick();
    void closeActionClick();
    void popUpMenu(const QPoint &pos);
    void followKey(const QString &key);

    void buildToolBar();
    void buildPaging();
    void buildZoom();
    void buildMenu();
    QAction *addMenuEntry(const char *name, const QString &caption, const QKeySequence &shortcut,
                          std::function<void()> handler);
    void showZoomOfViewer();
    bool somethingOpen() const; // the zoom list or the find bar
    QString suggestedPath(const QString &suffix, const QString &folderKey) const;
    void pagesArrived(std::vector<reporting::EncodedPage> batch);
    void layoutFinished(const std::exception_ptr &error);
    void stopLayout();
    void enableFinishedPageCommands(bool enabled); // print and save as PDF

    // The widgets, each with its object name on the form where the form names it.
    QWidget *toolBar; // ToolBar1
    QToolButton *B_Sair;
    QToolButton *B_Imprime;
    QFrame *toolBarDivider;  // ToolButton7
    QFrame *navigationPanel; // Panel4: the paging and zoom groups
    QFrame *pagingGroup;     // Panel2
    QToolButton *firstPageButton;
    QToolButton *priorPageButton;
    controls::TNumEdit *pageBox; // NumEdit1
    QToolButton *nextPageButton;
    QToolButton *lastPageButton;
    QFrame *zoomGroup;   // Panel3
    QComboBox *zoomList; // AdrockComboBox1
    QToolButton *B_SalvaPdf;
    QToolButton *B_ExportaExcel;
    QToolButton *B_Localiza;
    PageThumbnails *Thumbnails;
    PageViewer *pageView; // ppViewer1
    FindBar *findBar;     // BarraLocalizar
    QFrame *statusBar;    // Panel1
    QLabel *L_Status;
    QMenu *contextMenu;          // PopupMenu1
    QAction *followKeyAction;    // over a row with a key only
    QAction *followKeySeparator; // shown with it
    QString keyOfMenu_;          // the row's key the menu opened over
    QAction *printAction;
    QAction *savePdfAction;
    QAction *saveSignedPdfAction; // shown when a certificate is set (data/signature_setting.h)
    QAction *exportExcelAction;
    QAction *goToPageAction;
    QAction *zoomAction;
    QAction *findAction;
    QAction *findNextAction;
    QAction *findPreviousAction;
    QAction *closeAction;

    PreviewReport report_;
    std::exception_ptr generationError_;
    std::unique_ptr<BackgroundLayout> layout_; // after report_: stopped before the report goes
    PageOutline *outline_ = nullptr;           // beside the thumbnails, when there are bookmarks
};

} // namespace preview
