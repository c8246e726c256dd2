#include "preview/preview_window.h"

#include "controls/num_edit.h"
#include "data/remembered.h"
#include "errors/error.h"
#include "forms/colours.h"
#include "preview/background_layout.h"
#include "preview/find_bar.h"
#include "forms/focus.h"
#include "forms/global_form7.h"
#include "forms/handlers.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"
#include "forms/tool_buttons.h"
#include "reporting/pdf_output.h"
#include "preview/print_dialog.h"
#include "reporting/printer_output.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace preview {

namespace {

const QColor navy(0, 0, 128);

const QStringList zoomItems = {QStringLiteral("Largura da Página"),
                               QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"),
                               QStringLiteral("10%"),
                               QStringLiteral("25%"),
                               QStringLiteral("50%"),
                               QStringLiteral("75%"),
                               QStringLiteral("100%"),
                               QStringLiteral("150%")};

Zoom zoomOfItem(const QString &item)
{
    if (item == zoomItems[0])
        return {ZoomMode::PageWidth};
    if (item == zoomItems[1])
        return {ZoomMode::WholePage};
    if (item == zoomItems[2])
        return {ZoomMode::Percentage, 100};
    return {ZoomMode::Percentage, QStringView(item).chopped(1).toInt()};
}

QLabel *groupCaption(const QString &text, QFrame *group)
{
    auto *caption = new QLabel(text, group);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setGeometry(0, 3, group->width(), 15);
    forms::setOwnColour(caption, QPalette::WindowText, navy);
    return caption;
}

QFrame *sunkenGroup(QWidget *parent, const QRect &geometry)
{
    auto *group = new QFrame(parent);
    group->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    group->setGeometry(geometry);
    return group;
}

bool isPlainEscape(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// What the preview remembers between sessions (data/remembered.h).
const QString kZoomKey = QStringLiteral("Preview/Zoom");
const QString kGeometryKey = QStringLiteral("Preview/Geometry");
const QString kPdfFolderKey = QStringLiteral("Preview/PdfFolder");
const QString kWorkbookFolderKey = QStringLiteral("Preview/WorkbookFolder");

// Report titles may hold characters a file name cannot.
QString safeFileName(const QString &name)
{
    QString base = name.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    return base.isEmpty() ? QStringLiteral("Report") : base;
}

// The folder a file was last saved to, while it exists; the documents folder otherwise.
QString saveFolder(const QString &folderKey)
{
    QString last = data::remembered(folderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void rememberFolderOf(const QString &folderKey, const QString &path)
{
    data::remember(folderKey, QFileInfo(path).absolutePath());
}

// An edit box keeps some keys for itself before shortcuts see them (Ctrl+Z is its undo):
// in the page box and the find box the window's menu shortcuts come first.
class MenuShortcutsFirst : public QObject {
public:
    MenuShortcutsFirst(QWidget *window, QWidget *box) : QObject(box), window_(window)
    {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : window_->actions()) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *window_;
};

// Esc in the open zoom list closes the list, never the window: the list's window may not count
// as a pop-up for the window's shortcuts, so the key is kept from them here.
class EscapeClosesList : public QObject {
public:
    explicit EscapeClosesList(QComboBox *list) : QObject(list), list_(list)
    {
        list->view()->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
        if (!key || !isPlainEscape(static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress)
            list_->hidePopup();
        return true;
    }

private:
    QComboBox *list_;
};

// While a long command runs the status line says what it does; afterwards it shows the page.
class BusyStatus {
public:
    BusyStatus(PageViewer *viewer, QLabel *label, const QString &text) : viewer_(viewer)
    {
        viewer_->setStatusText(text);
        label->repaint();
    }
    ~BusyStatus() { viewer_->showPageStatus(); }
    BusyStatus(const BusyStatus &) = delete;
    BusyStatus &operator=(const BusyStatus &) = delete;

private:
    PageViewer *viewer_;
};

} // namespace

TCF_Preview7::TCF_Preview7(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(forms::msSansSerif(8));
    ChoosePrinter = [this](QPrinter &printer, int pageCount) {
        return choosePrinter(printer, pageCount, this);
    };
    ChooseSaveFile = [this](const QString &suggested) {
        const bool pdf = suggested.endsWith(QStringLiteral(".pdf"));
        return QFileDialog::getSaveFileName(
            this, pdf ? QStringLiteral("Salvar PDF") : QStringLiteral("Exportar Excel"), suggested,
            pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("Excel (*.xlsx)"));
    };

    buildToolBar();
    ppViewer1 = new PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    Thumbnails = new PageThumbnails(this);
    Thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    BarraLocalizar = new FindBar(ppViewer1, this);
    Panel1 = new QFrame(this);
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(forms::msSansSerif(8, true));
    forms::setOwnColour(L_Status, QPalette::WindowText, Qt::black);
    auto *statusRow = new QHBoxLayout(Panel1);
    statusRow->setContentsMargins(4, 0, 4, 0);
    statusRow->addWidget(L_Status);

    auto *border = new QFrame(this);
    border->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    border->setFixedHeight(2);
    auto *pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(Thumbnails);
    pages->addWidget(ppViewer1, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ToolBar1);
    column->addWidget(border);
    column->addLayout(pages, 1);
    column->addWidget(BarraLocalizar);
    column->addWidget(Panel1);

    buildMenu();
    connect(ppViewer1, &PageViewer::pageChanged, this,
            forms::guarded([this] { ppViewer1PageChange(); }));
    connect(ppViewer1, &PageViewer::statusChanged, this,
            forms::guarded([this] { ppViewer1StatusChange(); }));
    connect(ppViewer1, &PageViewer::zoomChanged, this, [this] { showZoomOfViewer(); });
    connect(ppViewer1, &PageViewer::pageChanged, Thumbnails, &PageThumbnails::setCurrentPage);
    connect(Thumbnails, &PageThumbnails::pageClicked, this,
            [this](int page) { forms::runHandler([&] { ppViewer1->gotoPage(page); }); });
    connect(BarraLocalizar, &FindBar::closed, this, [this] { pageBox->setFocus(); });

    // As the user left it last time; the first time maximised, 941 x 658 and centred restored.
    if (!restoreGeometry(data::remembered(kGeometryKey).toByteArray())) {
        resize(941, 658);
        if (const QScreen *shown = screen())
            move(shown->availableGeometry().center() - rect().center());
        setWindowState(Qt::WindowMaximized);
    }
}

TCF_Preview7::~TCF_Preview7()
{
    stopLayout();
}

std::vector<reporting::Page> PreviewReport::pages() const
{
    reporting::PageCollector collector;
    if (layout)
        layout(collector);
    return std::move(collector.pages);
}

void TCF_Preview7::buildToolBar()
{
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(53);
    const QSize button(65, 50);
    B_Sair = forms::commandButton(ToolBar1, QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                  forms::Glyph::Leave, button, 20);
    B_Sair->move(0, 2);
    B_Imprime =
        forms::commandButton(ToolBar1, QStringLiteral("&Imprime"),
                             QStringLiteral("Imprimir o relatório"), forms::Glyph::Print, button, 20);
    B_Imprime->move(65, 2);
    toolBarDivider = new QFrame(ToolBar1);
    toolBarDivider->setObjectName(QStringLiteral("ToolButton7"));
    toolBarDivider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    toolBarDivider->setGeometry(130, 2, 8, 50);
    Panel4 = new QFrame(ToolBar1);
    Panel4->setGeometry(138, 2, 543, 50);
    buildPaging();
    buildZoom();
    B_SalvaPdf = forms::commandButton(ToolBar1, QStringLiteral("Salvar PDF"),
                                      QStringLiteral("Salvar o relatório em PDF (Ctrl+S)"),
                                      forms::Glyph::SavePdf, button, 20);
    B_SalvaPdf->move(681, 2);
    B_Localiza = forms::commandButton(ToolBar1, QStringLiteral("Localizar"),
                                      QStringLiteral("Localizar um texto no relatório (Ctrl+F)"),
                                      forms::Glyph::View, button, 20);
    B_Localiza->move(746, 2);
    B_ExportaExcel = forms::commandButton(ToolBar1, QStringLiteral("Excel"),
                                          QStringLiteral("Exportar o relatório para o Excel (Ctrl+E)"),
                                          forms::Glyph::Sheet, button, 20);
    B_ExportaExcel->move(811, 2);

    connect(B_Sair, &QToolButton::clicked, this, forms::guarded([this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, forms::guarded([this] { B_ImprimeClick(); }));
    connect(B_SalvaPdf, &QToolButton::clicked, this, forms::guarded([this] { B_SalvaPdfClick(); }));
    connect(B_ExportaExcel, &QToolButton::clicked, this,
            forms::guarded([this] { B_ExportaExcelClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this,
            forms::guarded([this] { BarraLocalizar->open(); }));
}

void TCF_Preview7::buildPaging()
{
    Panel2 = sunkenGroup(Panel4, QRect(0, 0, 155, 49));
    groupCaption(QStringLiteral("Paginação"), Panel2);
    const QSize button(25, 25);
    firstPageButton =
        forms::glyphButton(Panel2, QStringLiteral("Primeira página"), forms::Glyph::First, button, 14);
    firstPageButton->setObjectName(QStringLiteral("SpeedButton3"));
    firstPageButton->move(7, 20);
    priorPageButton =
        forms::glyphButton(Panel2, QStringLiteral("Página anterior"), forms::Glyph::Prior, button, 14);
    priorPageButton->setObjectName(QStringLiteral("SpeedButton4"));
    priorPageButton->move(34, 20);
    pageBox = new controls::TNumEdit(Panel2);
    pageBox->setObjectName(QStringLiteral("NumEdit1"));
    pageBox->setGeometry(61, 20, 34, 24);
    pageBox->setAlignment(controls::TAlignment::taCenter);
    pageBox->setDecimals(0);
    pageBox->setShowSeparator(true);
    pageBox->setFont(forms::msSansSerif(10, true));
    pageBox->setValue(1);
    pageBox->setToolTip(QStringLiteral("Ir para a página ..."));
    nextPageButton =
        forms::glyphButton(Panel2, QStringLiteral("Próxima página"), forms::Glyph::Next, button, 14);
    nextPageButton->setObjectName(QStringLiteral("SpeedButton5"));
    nextPageButton->move(98, 20);
    lastPageButton =
        forms::glyphButton(Panel2, QStringLiteral("Última página"), forms::Glyph::Last, button, 14);
    lastPageButton->setObjectName(QStringLiteral("SpeedButton6"));
    lastPageButton->move(125, 20);

    connect(firstPageButton, &QToolButton::clicked, this, forms::guarded([this] { goToFirstPage(); }));
    connect(priorPageButton, &QToolButton::clicked, this, forms::guarded([this] { goToPriorPage(); }));
    connect(nextPageButton, &QToolButton::clicked, this, forms::guarded([this] { goToNextPage(); }));
    connect(lastPageButton, &QToolButton::clicked, this, forms::guarded([this] { goToLastPage(); }));
    pageBox->OnExit = [this] { pageBoxExit(); };
    forms::onKeyDown(pageBox, [this](QKeyEvent *event) { return pageBoxKeyDown(event); });
    // A page box entered in an earlier showing gets the focus back without entering again:
    // the report is generated on any first focus of a showing.
    new MenuShortcutsFirst(this, pageBox);
}

void TCF_Preview7::buildZoom()
{
    Panel3 = sunkenGroup(Panel4, QRect(158, 0, 138, 49));
    groupCaption(QStringLiteral("Zoom"), Panel3);
    zoomList = new QComboBox(Panel3);
    zoomList->setObjectName(QStringLiteral("AdrockComboBox1"));
    zoomList->setGeometry(7, 20, 124, 22);
    zoomList->addItems(zoomItems);
    zoomList->setToolTip(QStringLiteral("Zoom"));
    new EscapeClosesList(zoomList);
    connect(zoomList, &QComboBox::currentIndexChanged, this, forms::guarded([this] { zoomChanged(); }));
}

QAction *TCF_Preview7::addMenuEntry(const QString &caption, const QKeySequence &shortcut,
                                    std::function<void()> handler)
{
    QAction *action = PopupMenu1->addAction(caption);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, forms::guarded(std::move(handler)));
    addAction(action); // the shortcut works while the menu is closed
    return action;
}

void TCF_Preview7::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = addMenuEntry(QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                            [this] { Imprime1Click(); });
    SalvarPdf1 = addMenuEntry(QStringLiteral("Salvar PDF"), QKeySequence(Qt::CTRL | Qt::Key_S),
                              [this] { B_SalvaPdf->click(); });
    ExportarExcel1 = addMenuEntry(QStringLiteral("Exportar Excel"), QKeySequence(Qt::CTRL | Qt::Key_E),
                                  [this] { B_ExportaExcel->click(); });
    PopupMenu1->addSeparator();
    goToPageAction = addMenuEntry(QStringLiteral("Ir para página ..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToPageAsked(); });
    goToPageAction->setObjectName(QStringLiteral("Irparapgina1"));
    Zoom1 = addMenuEntry(QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                         [this] { Zoom1Click(); });
    PopupMenu1->addSeparator();
    Localizar1 = addMenuEntry(QStringLiteral("Localizar ..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                              [this] { BarraLocalizar->open(); });
    LocalizarProxima1 = addMenuEntry(QStringLiteral("Localizar próxima"), QKeySequence(Qt::Key_F3),
                                     [this] { BarraLocalizar->findNext(); });
    LocalizarAnterior1 =
        addMenuEntry(QStringLiteral("Localizar anterior"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                     [this] { BarraLocalizar->findPrevious(); });
    PopupMenu1->addSeparator();
    Sair1 =
        addMenuEntry(QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), [this] { Sair1Click(); });
    new MenuShortcutsFirst(this, BarraLocalizar->edtLocalizar);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

int TCF_Preview7::Execute(PreviewReport report)
{
    report_ = std::move(report);
    generationError_ = nullptr;
    const bool workbook = bool(report_.exportWorkbook);
    B_ExportaExcel->setVisible(workbook);
    ExportarExcel1->setVisible(workbook);
    const int result = exec();
    stopLayout();
    layout_.reset();
    if (generationError_)
        std::rethrow_exception(std::exchange(generationError_, nullptr));
    return result;
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        forms::runHandler([this] { FormShow(); });
}

// Esc closes what is open first: with the zoom list or the find bar open, the key is taken from
// the window's Sair shortcut and closes the list or the bar (keyPressEvent).
bool TCF_Preview7::somethingOpen() const
{
    return zoomList->view()->isVisible() || BarraLocalizar->isVisible();
}

bool TCF_Preview7::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isPlainEscape(static_cast<QKeyEvent *>(event)) &&
        somethingOpen()) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void TCF_Preview7::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEscape(event) && zoomList->view()->isVisible()) {
        zoomList->hidePopup();
        return;
    }
    if (isPlainEscape(event) && BarraLocalizar->isVisible()) {
        BarraLocalizar->close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing, by any way, stops the layout at its next page.
void TCF_Preview7::done(int result)
{
    stopLayout();
    QDialog::done(result);
}

void TCF_Preview7::stopLayout()
{
    if (layout_)
        layout_->stop();
}

void TCF_Preview7::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        data::remember(kGeometryKey, saveGeometry());
    QDialog::hideEvent(event);
}

void TCF_Preview7::FormShow()
{
    Executed = false;
    // The zoom last chosen, or page width.
    const int remembered = int(zoomItems.indexOf(data::remembered(kZoomKey).toString()));
    const QSignalBlocker quiet(zoomList);
    zoomList->setCurrentIndex(qMax(0, remembered));
    ppViewer1->setZoom(zoomOfItem(zoomList->currentText()));
    pageBox->setFocus();
    // Laid out once the window is up, so the status line can say so while it runs.
    QMetaObject::invokeMethod(
        this, [this] { forms::runHandler([this] { generateReport(); }); }, Qt::QueuedConnection);
}

// Starts the layout once per showing; the pages arrive in pagesArrived, the end in layoutFinished.
void TCF_Preview7::generateReport()
{
    if (Executed || generationError_ || layout_)
        return;
    enableFinishedPageCommands(false);
    ppViewer1->beginPages();
    Thumbnails->setPages(&ppViewer1->pages());
    layout_ = std::make_unique<BackgroundLayout>(report_.layout);
    layout_->onPages = [this](std::vector<reporting::EncodedPage> batch) {
        forms::runHandler([&] { pagesArrived(std::move(batch)); });
    };
    layout_->onFinished = [this](std::exception_ptr error) {
        forms::runHandler([&] { layoutFinished(error); });
    };
    layout_->start();
}

void TCF_Preview7::pagesArrived(std::vector<reporting::EncodedPage> batch)
{
    const int first = ppViewer1->pageCount();
    ppViewer1->addPages(std::move(batch));
    Thumbnails->pagesAdded();
    if (first == 0)
        Thumbnails->setCurrentPage(ppViewer1->currentPage());
    BarraLocalizar->pagesAdded(first);
}

// An error of the layout closes the window and Execute rethrows it.
void TCF_Preview7::layoutFinished(const std::exception_ptr &error)
{
    if (error) {
        generationError_ = error;
        reject();
        return;
    }
    ppViewer1->endPages();
    enableFinishedPageCommands(true);
    Executed = true;
}

void TCF_Preview7::enableFinishedPageCommands(bool enabled)
{
    B_Imprime->setEnabled(enabled);
    B_SalvaPdf->setEnabled(enabled);
    Imprime1->setEnabled(enabled);
    SalvarPdf1->setEnabled(enabled);
}

void TCF_Preview7::pageBoxExit()
{
    const double value = pageBox->Value();
    if (value != std::floor(value) || std::abs(value) > std::numeric_limits<int>::max())
        throw errors::ModuleError(errors::Message::InvalidPageNumber, {pageBox->text()});
    ppViewer1->gotoPage(int(value));
    if (!ppViewer1->wantedPage())
        ppViewer1PageChange(); // a number outside the report shows the page gone to
}

bool TCF_Preview7::pageBoxKeyDown(QKeyEvent *event)
{
    QScrollBar *v = ppViewer1->verticalScrollBar();
    QScrollBar *h = ppViewer1->horizontalScrollBar();
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: pageBoxExit(); return true; // Enter only goes to the page
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_PageDown: ppViewer1->pageDown(); break;
    case Qt::Key_PageUp: ppViewer1->pageUp(); break;
    case Qt::Key_Home:
        if (ctrlOnly)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    default: break;
    }
    return false;
}

void TCF_Preview7::zoomChanged()
{
    data::remember(kZoomKey, zoomList->currentText());
    ppViewer1->setZoom(zoomOfItem(zoomList->currentText()));
    pageBox->setFocus();
    // Laid out once the window is up, so the status line can say so while it runs.
    QMetaObject::invokeMethod(
        this, [this] { forms::runHandler([this] { generateReport(); }); }, Qt::QueuedConnection);
}

void TCF_Preview7::showZoomOfViewer()
{
    const Zoom zoom = ppViewer1->zoom();
    if (zoomOfItem(zoomList->currentText()) == zoom)
        return; // "Tamanho Normal" and "100%" both stay as chosen
    for (int i = 0; i < zoomList->count(); ++i) {
        if (zoomOfItem(zoomList->itemText(i)) == zoom) {
            const QSignalBlocker quiet(zoomList);
            zoomList->setCurrentIndex(i);
            return;
        }
    }
}

void TCF_Preview7::ppViewer1PageChange()
{
    pageBox->setValue(ppViewer1->currentPage());
}

void TCF_Preview7::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->statusText());
}

void TCF_Preview7::B_SairClick()
{
    close();
}

void TCF_Preview7::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer, ppViewer1->pageCount()))
        return;
    const BusyStatus busy(ppViewer1, L_Status, errors::text(errors::Message::Printing));
    reporting::printPages(ppViewer1->pages(), printer);
}

void TCF_Preview7::B_SalvaPdfClick()
{
    const QString path = ChooseSaveFile(suggestedPath(QStringLiteral(".pdf"), kPdfFolderKey));
    if (path.isEmpty())
        return;
    {
        const BusyStatus busy(ppViewer1, L_Status, errors::text(errors::Message::SavingPdf));
        reporting::PdfOutput pdf(path, {false, report_.title});
        for (int i = 0; i < ppViewer1->pageCount(); ++i)
            pdf.addPage(ppViewer1->pages().at(i));
        pdf.finish();
    }
    rememberFolderOf(kPdfFolderKey, path);
    ppViewer1->setStatusText(errors::text(errors::Message::PdfSaved, {QDir::toNativeSeparators(path)}));
}

void TCF_Preview7::B_ExportaExcelClick()
{
    if (!report_.exportWorkbook)
        return;
    const QString path = ChooseSaveFile(suggestedPath(QStringLiteral(".xlsx"), kWorkbookFolderKey));
    if (path.isEmpty())
        return;
    {
        const BusyStatus busy(ppViewer1, L_Status, errors::text(errors::Message::ExportingWorkbook));
        report_.exportWorkbook(path);
    }
    rememberFolderOf(kWorkbookFolderKey, path);
    ppViewer1->setStatusText(
        errors::text(errors::Message::WorkbookSaved, {QDir::toNativeSeparators(path)}));
}

QString TCF_Preview7::suggestedPath(const QString &suffix, const QString &folderKey) const
{
    const QString name = report_.fileName.isEmpty() ? report_.title : report_.fileName;
    return QDir(saveFolder(folderKey)).filePath(safeFileName(name) + suffix);
}

void TCF_Preview7::goToFirstPage()
{
    ppViewer1->firstPage();
}

void TCF_Preview7::goToPriorPage()
{
    ppViewer1->priorPage();
}

void TCF_Preview7::goToNextPage()
{
    ppViewer1->nextPage();
}

void TCF_Preview7::goToLastPage()
{
    ppViewer1->lastPage();
}

void TCF_Preview7::Imprime1Click()
{
    B_Imprime->click();
}

void TCF_Preview7::goToPageAsked()
{
    pageBox->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Zoom1Click()
{
    zoomList->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::Sair1Click()
{
    B_Sair->click();
}

} // namespace preview
