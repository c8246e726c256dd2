#include "preview/preview_window.h"

#include "controls/num_edit.h"
#include "data/remembered.h"
#include "data/signature_setting.h"
#include "db/secret.h"
#include "errors/error.h"
#include "evidence/pdf_reader.h"
#include "evidence/pdf_verify.h"
#include "evidence/signed_file.h"
#include "forms/colours.h"
#include "preview/background_layout.h"
#include "preview/find_bar.h"
#include "forms/focus.h"
#include "forms/global_form7.h"
#include "forms/handlers.h"
#include "forms/messages.h"
#include "preview/page_outline.h"
#include "preview/page_thumbnails.h"
#include "preview/page_viewer.h"
#include "forms/tool_buttons.h"
#include "reporting/pdf_output.h"
#include "preview/print_dialog.h"
#include "preview/save_dialog.h"
#include "reporting/printer_output.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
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

// The certificate's password, typed hidden; what the dialog held is wiped as it goes.
bool askPassword(QWidget *parent, const QString &certificateFile, QByteArray &password)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Salvar PDF assinado"));
    dialog.setLabelText(
        QStringLiteral("Senha do certificado %1:").arg(QFileInfo(certificateFile).fileName()));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("Assinar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Wide enough for the window manager to show the title whole beside its buttons (the
    // dialog sizes itself to its box when shown).
    if (auto *box = dialog.findChild<QLineEdit *>())
        box->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) * 2 + 80);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QString typed = dialog.textValue();
    dialog.setTextValue(QString());
    if (accepted)
        password = typed.toUtf8();
    db::wipe(typed);
    return accepted;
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
        return chooseSaveFile(
            this, pdf ? QStringLiteral("Salvar PDF") : QStringLiteral("Exportar Excel"), suggested,
            pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("Excel (*.xlsx)"));
    };
    AskCertificatePassword = [this](const QString &file, QByteArray &password) {
        return askPassword(this, file, password);
    };

    buildToolBar();
    pageView = new PageViewer(this);
    pageView->setObjectName(QStringLiteral("ppViewer1"));
    Thumbnails = new PageThumbnails(this);
    Thumbnails->setObjectName(QStringLiteral("Thumbnails"));
    outline_ = new PageOutline(this);
    outline_->setObjectName(QStringLiteral("Outline"));
    findBar = new FindBar(pageView, this);
    findBar->setObjectName(QStringLiteral("BarraLocalizar"));
    statusBar = new QFrame(this);
    statusBar->setObjectName(QStringLiteral("Panel1"));
    statusBar->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), statusBar);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(forms::msSansSerif(8, true));
    forms::setOwnColour(L_Status, QPalette::WindowText, Qt::black);
    auto *statusRow = new QHBoxLayout(statusBar);
    statusRow->setContentsMargins(4, 0, 4, 0);
    statusRow->addWidget(L_Status);

    auto *border = new QFrame(this);
    border->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    border->setFixedHeight(2);
    auto *pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(outline_);
    pages->addWidget(Thumbnails);
    pages->addWidget(pageView, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolBar);
    column->addWidget(border);
    column->addLayout(pages, 1);
    column->addWidget(findBar);
    column->addWidget(statusBar);

    buildMenu();
    connect(pageView, &PageViewer::pageChanged, this, forms::guarded([this] { pageViewPageChange(); }));
    connect(pageView, &PageViewer::statusChanged, this,
            forms::guarded([this] { pageViewStatusChange(); }));
    connect(pageView, &PageViewer::zoomChanged, this, [this] { showZoomOfViewer(); });
    connect(pageView, &PageViewer::pageChanged, Thumbnails, &PageThumbnails::setCurrentPage);
    connect(Thumbnails, &PageThumbnails::pageClicked, this,
            [this](int page) { forms::runHandler([&] { pageView->gotoPage(page); }); });
    connect(outline_, &PageOutline::pageClicked, this,
            [this](int page) { forms::runHandler([&] { pageView->gotoPage(page); }); });
    connect(findBar, &FindBar::closed, this, [this] { pageBox->setFocus(); });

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
    toolBar = new QWidget(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setFixedHeight(53);
    const QSize button(65, 50);
    B_Sair = forms::commandButton(toolBar, QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                  forms::Glyph::Leave, button, 20);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->move(0, 2);
    B_Imprime =
        forms::commandButton(toolBar, QStringLiteral("&Imprime"),
                             QStringLiteral("Imprimir o relatório"), forms::Glyph::Print, button, 20);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->move(65, 2);
    toolBarDivider = new QFrame(toolBar);
    toolBarDivider->setObjectName(QStringLiteral("ToolButton7"));
    toolBarDivider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    toolBarDivider->setGeometry(130, 2, 8, 50);
    navigationPanel = new QFrame(toolBar);
    navigationPanel->setObjectName(QStringLiteral("Panel4"));
    navigationPanel->setGeometry(138, 2, 543, 50);
    buildPaging();
    buildZoom();
    B_SalvaPdf = forms::commandButton(toolBar, QStringLiteral("Salvar PDF"),
                                      QStringLiteral("Salvar o relatório em PDF (Ctrl+S)"),
                                      forms::Glyph::SavePdf, button, 20);
    B_SalvaPdf->setObjectName(QStringLiteral("B_SalvaPdf"));
    B_SalvaPdf->move(681, 2);
    B_Localiza = forms::commandButton(toolBar, QStringLiteral("Localizar"),
                                      QStringLiteral("Localizar um texto no relatório (Ctrl+F)"),
                                      forms::Glyph::View, button, 20);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    B_Localiza->move(746, 2);
    B_ExportaExcel = forms::commandButton(toolBar, QStringLiteral("Excel"),
                                          QStringLiteral("Exportar o relatório para o Excel (Ctrl+E)"),
                                          forms::Glyph::Sheet, button, 20);
    B_ExportaExcel->setObjectName(QStringLiteral("B_ExportaExcel"));
    B_ExportaExcel->move(811, 2);

    connect(B_Sair, &QToolButton::clicked, this, forms::guarded([this] { B_SairClick(); }));
    connect(B_Imprime, &QToolButton::clicked, this, forms::guarded([this] { B_ImprimeClick(); }));
    connect(B_SalvaPdf, &QToolButton::clicked, this, forms::guarded([this] { B_SalvaPdfClick(); }));
    connect(B_ExportaExcel, &QToolButton::clicked, this,
            forms::guarded([this] { B_ExportaExcelClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, forms::guarded([this] { findBar->open(); }));
}

void TCF_Preview7::buildPaging()
{
    pagingGroup = sunkenGroup(navigationPanel, QRect(0, 0, 155, 49));
    pagingGroup->setObjectName(QStringLiteral("Panel2"));
    groupCaption(QStringLiteral("Paginação"), pagingGroup);
    const QSize button(25, 25);
    firstPageButton = forms::glyphButton(pagingGroup, QStringLiteral("Primeira página"),
                                         forms::Glyph::First, button, 14);
    firstPageButton->setObjectName(QStringLiteral("SpeedButton3"));
    firstPageButton->move(7, 20);
    priorPageButton = forms::glyphButton(pagingGroup, QStringLiteral("Página anterior"),
                                         forms::Glyph::Prior, button, 14);
    priorPageButton->setObjectName(QStringLiteral("SpeedButton4"));
    priorPageButton->move(34, 20);
    pageBox = new controls::TNumEdit(pagingGroup);
    pageBox->setObjectName(QStringLiteral("NumEdit1"));
    pageBox->setGeometry(61, 20, 34, 24);
    pageBox->setAlignment(controls::TAlignment::taCenter);
    pageBox->setDecimals(0);
    pageBox->setShowSeparator(true);
    pageBox->setFont(forms::msSansSerif(10, true));
    pageBox->setValue(1);
    pageBox->setToolTip(QStringLiteral("Ir para a página ..."));
    nextPageButton = forms::glyphButton(pagingGroup, QStringLiteral("Próxima página"),
                                        forms::Glyph::Next, button, 14);
    nextPageButton->setObjectName(QStringLiteral("SpeedButton5"));
    nextPageButton->move(98, 20);
    lastPageButton = forms::glyphButton(pagingGroup, QStringLiteral("Última página"),
                                        forms::Glyph::Last, button, 14);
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
    zoomGroup = sunkenGroup(navigationPanel, QRect(158, 0, 138, 49));
    zoomGroup->setObjectName(QStringLiteral("Panel3"));
    groupCaption(QStringLiteral("Zoom"), zoomGroup);
    zoomList = new QComboBox(zoomGroup);
    zoomList->setObjectName(QStringLiteral("AdrockComboBox1"));
    zoomList->setGeometry(7, 20, 124, 22);
    zoomList->addItems(zoomItems);
    zoomList->setToolTip(QStringLiteral("Zoom"));
    new EscapeClosesList(zoomList);
    connect(zoomList, &QComboBox::currentIndexChanged, this, forms::guarded([this] { zoomChanged(); }));
}

QAction *TCF_Preview7::addMenuEntry(const char *name, const QString &caption,
                                    const QKeySequence &shortcut, std::function<void()> handler)
{
    QAction *action = contextMenu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, forms::guarded(std::move(handler)));
    addAction(action); // the shortcut works while the menu is closed
    return action;
}

void TCF_Preview7::buildMenu()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    followKeyAction = addMenuEntry("Rastrear1", QStringLiteral("Rastrear"), QKeySequence(),
                                   [this] { followKey(keyOfMenu_); });
    followKeySeparator = contextMenu->addSeparator();
    followKeyAction->setVisible(false);
    followKeySeparator->setVisible(false);
    printAction = addMenuEntry("Imprime1", QStringLiteral("Imprime"),
                               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printActionClick(); });
    savePdfAction = addMenuEntry("SalvarPdf1", QStringLiteral("Salvar PDF"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), [this] { B_SalvaPdf->click(); });
    saveSignedPdfAction = addMenuEntry("SalvarPdfAssinado1", QStringLiteral("Salvar PDF assinado…"),
                                       QKeySequence(), [this] { saveSignedPdfClick(); });
    exportExcelAction =
        addMenuEntry("ExportarExcel1", QStringLiteral("Exportar Excel"),
                     QKeySequence(Qt::CTRL | Qt::Key_E), [this] { B_ExportaExcel->click(); });
    contextMenu->addSeparator();
    goToPageAction = addMenuEntry("Irparapgina1", QStringLiteral("Ir para página ..."),
                                  QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToPageAsked(); });
    zoomAction = addMenuEntry("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              [this] { zoomActionClick(); });
    contextMenu->addSeparator();
    findAction = addMenuEntry("Localizar1", QStringLiteral("Localizar ..."),
                              QKeySequence(Qt::CTRL | Qt::Key_F), [this] { findBar->open(); });
    findNextAction = addMenuEntry("LocalizarProxima1", QStringLiteral("Localizar próxima"),
                                  QKeySequence(Qt::Key_F3), [this] { findBar->findNext(); });
    findPreviousAction =
        addMenuEntry("LocalizarAnterior1", QStringLiteral("Localizar anterior"),
                     QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { findBar->findPrevious(); });
    contextMenu->addSeparator();
    closeAction = addMenuEntry("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape),
                               [this] { closeActionClick(); });
    new MenuShortcutsFirst(this, findBar->wordBox());

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TCF_Preview7::popUpMenu);
    connect(pageView, &PageViewer::keyActivated, this,
            [this](const QString &key) { forms::runHandler([&] { followKey(key); }); });
}

// Over a row that carries a key, the menu starts with what the opener does with it.
void TCF_Preview7::popUpMenu(const QPoint &pos)
{
    const QPoint inView = pageView->viewport()->mapFrom(this, pos);
    keyOfMenu_ = report_.followKey && pageView->viewport()->rect().contains(inView)
                     ? pageView->keyAt(inView)
                     : QString();
    followKeyAction->setVisible(!keyOfMenu_.isEmpty());
    followKeySeparator->setVisible(!keyOfMenu_.isEmpty());
    contextMenu->popup(mapToGlobal(pos));
}

void TCF_Preview7::followKey(const QString &key)
{
    if (report_.followKey && !key.isEmpty())
        report_.followKey(key);
}

int TCF_Preview7::Execute(PreviewReport report)
{
    report_ = std::move(report);
    generationError_ = nullptr;
    const bool workbook = bool(report_.exportWorkbook);
    B_ExportaExcel->setVisible(workbook);
    exportExcelAction->setVisible(workbook);
    saveSignedPdfAction->setVisible(!data::signingCertificatePath().isEmpty());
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
    return zoomList->view()->isVisible() || findBar->isVisible();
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
    if (isPlainEscape(event) && findBar->isVisible()) {
        findBar->close();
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
    pageView->setZoom(zoomOfItem(zoomList->currentText()));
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
    pageView->beginPages();
    Thumbnails->setPages(&pageView->pages());
    outline_->setPages(&pageView->pages());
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
    const int first = pageView->pageCount();
    pageView->addPages(std::move(batch));
    Thumbnails->pagesAdded();
    outline_->pagesAdded();
    if (first == 0)
        Thumbnails->setCurrentPage(pageView->currentPage());
    findBar->pagesAdded(first);
}

// An error of the layout closes the window and Execute rethrows it.
void TCF_Preview7::layoutFinished(const std::exception_ptr &error)
{
    if (error) {
        generationError_ = error;
        reject();
        return;
    }
    pageView->endPages();
    enableFinishedPageCommands(true);
    Executed = true;
}

void TCF_Preview7::enableFinishedPageCommands(bool enabled)
{
    B_Imprime->setEnabled(enabled);
    B_SalvaPdf->setEnabled(enabled);
    printAction->setEnabled(enabled);
    savePdfAction->setEnabled(enabled);
    saveSignedPdfAction->setEnabled(enabled);
}

void TCF_Preview7::pageBoxExit()
{
    const double value = pageBox->Value();
    if (value != std::floor(value) || std::abs(value) > std::numeric_limits<int>::max())
        throw errors::ModuleError(errors::Message::InvalidPageNumber, {pageBox->text()});
    pageView->gotoPage(int(value));
    if (!pageView->wantedPage())
        pageViewPageChange(); // a number outside the report shows the page gone to
}

bool TCF_Preview7::pageBoxKeyDown(QKeyEvent *event)
{
    QScrollBar *v = pageView->verticalScrollBar();
    QScrollBar *h = pageView->horizontalScrollBar();
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: pageBoxExit(); return true; // Enter only goes to the page
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_PageDown: pageView->pageDown(); break;
    case Qt::Key_PageUp: pageView->pageUp(); break;
    case Qt::Key_Home:
        if (ctrlOnly)
            pageView->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            pageView->lastPage();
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
    pageView->setZoom(zoomOfItem(zoomList->currentText()));
    pageBox->setFocus();
    // Laid out once the window is up, so the status line can say so while it runs.
    QMetaObject::invokeMethod(
        this, [this] { forms::runHandler([this] { generateReport(); }); }, Qt::QueuedConnection);
}

void TCF_Preview7::showZoomOfViewer()
{
    const Zoom zoom = pageView->zoom();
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

void TCF_Preview7::pageViewPageChange()
{
    pageBox->setValue(pageView->currentPage());
}

void TCF_Preview7::pageViewStatusChange()
{
    L_Status->setText(pageView->statusText());
}

void TCF_Preview7::B_SairClick()
{
    close();
}

void TCF_Preview7::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer, pageView->pageCount()))
        return;
    const BusyStatus busy(pageView, L_Status, errors::text(errors::Message::Printing));
    reporting::printPages(pageView->pages(), printer);
}

void TCF_Preview7::B_SalvaPdfClick()
{
    const QString path = ChooseSaveFile(suggestedPath(QStringLiteral(".pdf"), kPdfFolderKey));
    if (path.isEmpty())
        return;
    {
        const BusyStatus busy(pageView, L_Status, errors::text(errors::Message::SavingPdf));
        writePdf(path);
    }
    rememberFolderOf(kPdfFolderKey, path);
    pageView->setStatusText(errors::text(errors::Message::PdfSaved, {QDir::toNativeSeparators(path)}));
}

void TCF_Preview7::writePdf(const QString &path) const
{
    reporting::PdfOutput pdf(path, {false, report_.title});
    for (int i = 0; i < pageView->pageCount(); ++i)
        pdf.addPage(pageView->pages().at(i));
    pdf.finish();
}

// The certificate is opened before the file is chosen: one that cannot sign leaves no file.
// The saved file is read back and its signature's verdict shown.
void TCF_Preview7::saveSignedPdfClick()
{
    const QString certificateFile = data::signingCertificatePath();
    if (certificateFile.isEmpty() || !pageView->complete())
        return;
    QByteArray password;
    if (!AskCertificatePassword(certificateFile, password)) {
        db::wipe(password);
        return;
    }
    const evidence::Certificate certificate = evidence::loadCertificateFile(certificateFile, password);
    const QString path = ChooseSaveFile(suggestedPath(QStringLiteral(".pdf"), kPdfFolderKey));
    if (path.isEmpty())
        return;
    {
        const BusyStatus busy(pageView, L_Status, errors::text(errors::Message::SavingPdf));
        evidence::writeSignedPdf(path, certificate, [this](const QString &to) { writePdf(to); });
    }
    rememberFolderOf(kPdfFolderKey, path);
    pageView->setStatusText(errors::text(errors::Message::PdfSaved, {QDir::toNativeSeparators(path)}));
    const evidence::PdfReader saved(evidence::readOwnFile(path, std::numeric_limits<qint64>::max()),
                                    path);
    forms::showInformation(
        evidence::signatureVerdict(evidence::checkSignature(saved, nullptr)).join(u'\n'));
}

void TCF_Preview7::B_ExportaExcelClick()
{
    if (!report_.exportWorkbook)
        return;
    const QString path = ChooseSaveFile(suggestedPath(QStringLiteral(".xlsx"), kWorkbookFolderKey));
    if (path.isEmpty())
        return;
    {
        const BusyStatus busy(pageView, L_Status, errors::text(errors::Message::ExportingWorkbook));
        report_.exportWorkbook(path);
    }
    rememberFolderOf(kWorkbookFolderKey, path);
    pageView->setStatusText(
        errors::text(errors::Message::WorkbookSaved, {QDir::toNativeSeparators(path)}));
}

QString TCF_Preview7::suggestedPath(const QString &suffix, const QString &folderKey) const
{
    const QString name = report_.fileName.isEmpty() ? report_.title : report_.fileName;
    return QDir(saveFolder(folderKey)).filePath(safeFileName(name) + suffix);
}

void TCF_Preview7::goToFirstPage()
{
    pageView->firstPage();
}

void TCF_Preview7::goToPriorPage()
{
    pageView->priorPage();
}

void TCF_Preview7::goToNextPage()
{
    pageView->nextPage();
}

void TCF_Preview7::goToLastPage()
{
    pageView->lastPage();
}

void TCF_Preview7::printActionClick()
{
    B_Imprime->click();
}

void TCF_Preview7::goToPageAsked()
{
    pageBox->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::zoomActionClick()
{
    zoomList->setFocus(Qt::ShortcutFocusReason);
}

void TCF_Preview7::closeActionClick()
{
    B_Sair->click();
}

} // namespace preview
