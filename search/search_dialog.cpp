#include "search/search_dialog.h"

#include "data/global_library.h"
#include "data/remembered.h"
#include "errors/error.h"
#include "forms/colours.h"
#include "forms/global_form7.h"
#include "forms/handlers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

namespace {

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &text,
                        QStyle::StandardPixmap glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setMinimumSize(70, 26);
    return button;
}

// Beside the field index, a column box item says whether its field is a number.
constexpr int kNumberColumnRole = Qt::UserRole + 1;

bool isNumber(db::FieldType type)
{
    using db::FieldType;
    return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32 ||
           type == FieldType::Int64 || type == FieldType::Double;
}

bool isEnter(const QKeyEvent *key)
{
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

SearchDialog::SearchDialog(db::Connection *connection, QWidget *parent)
    : QDialog(parent), connection_(connection)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    setFont(forms::msSansSerif(8));
    createToolBar();
    createSearchControls();
    createMenus();
    installEventFilter(this);
    Word_Search->installEventFilter(this);
}

QString SearchDialog::geometryKey() const
{
    return QStringLiteral("Search/%1/Geometry")
        .arg(QString::fromLatin1(metaObject()->className()).section(u':', -1));
}

void SearchDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        restoreGeometry(data::remembered(geometryKey()).toByteArray());
    QDialog::showEvent(event);
}

void SearchDialog::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        data::remember(geometryKey(), saveGeometry());
    QDialog::hideEvent(event);
}

void SearchDialog::createToolBar()
{
    Panel_ToolBar = new forms::WhitePanel(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    B_OK = toolButton(Panel_ToolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"),
                      QStyle::SP_DialogApplyButton);
    B_Cancela = toolButton(Panel_ToolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                           QStyle::SP_DialogCancelButton);
    B_Localiza = toolButton(Panel_ToolBar, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                            QStyle::SP_FileDialogContentsView);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    auto *divider = new QFrame(Panel_ToolBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto *row = new QHBoxLayout(Panel_ToolBar);
    row->setContentsMargins(4, 5, 4, 4);
    row->setSpacing(2);
    row->addWidget(B_OK);
    row->addWidget(B_Cancela);
    row->addWidget(divider);
    row->addWidget(B_Localiza);
    row->addStretch(1);
    connect(B_OK, &QToolButton::clicked, this, [this] { run([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { run([this] { B_CancelaClick(); }); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { run([this] { B_LocalizaClick(); }); });
}

void SearchDialog::createSearchControls()
{
    searchPanel = new QWidget(this);
    searchPanel->setObjectName(QStringLiteral("Panel1"));
    columnBox = new QComboBox(searchPanel);
    columnBox->setObjectName(QStringLiteral("ComboBox1"));
    operatorBox = new QComboBox(searchPanel);
    operatorBox->setObjectName(QStringLiteral("ComboBox2"));
    operatorBox->addItems(operatorNames());
    Word_Search = new QLineEdit(searchPanel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), searchPanel);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), searchPanel);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), searchPanel);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

void SearchDialog::createMenus()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    searchAction = contextMenu->addAction(QStringLiteral("&Localizar"));
    searchAction->setObjectName(QStringLiteral("Pesquisar1"));
    searchAction->setShortcut(Qt::Key_F3);
    contextMenu->addSeparator();
    okAction = contextMenu->addAction(QStringLiteral("OK\tEnter"));
    okAction->setObjectName(QStringLiteral("OK1"));
    cancelAction = contextMenu->addAction(QStringLiteral("Cancela"));
    cancelAction->setObjectName(QStringLiteral("Cancela1"));
    cancelAction->setShortcut(Qt::Key_Escape);
    wordMenu = new QMenu(this);
    wordMenu->setObjectName(QStringLiteral("PopupMenu2"));
    wordSearchAction = wordMenu->addAction(QStringLiteral("Localizar\tEnter"));
    wordSearchAction->setObjectName(QStringLiteral("Localizar1"));
    // The shortcuts work anywhere in the window.
    for (QAction *action : {searchAction, cancelAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(searchAction, &QAction::triggered, this, [this] { run([this] { searchActionClick(); }); });
    connect(okAction, &QAction::triggered, this, [this] { run([this] { okActionClick(); }); });
    connect(cancelAction, &QAction::triggered, this, [this] { run([this] { cancelActionClick(); }); });
    connect(wordSearchAction, &QAction::triggered, this,
            [this] { run([this] { wordSearchActionClick(); }); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint &pos) { wordMenu->exec(Word_Search->mapToGlobal(pos)); });
}

db::Connection &SearchDialog::connection() const
{
    if (connection_)
        return *connection_;
    if (!data::Global_Library)
        throw errors::ModuleError(errors::Message::ConnectionNotOpen);
    return data::Global_Library->DBXConnection;
}

void SearchDialog::setGrid(QTableView *grid)
{
    grid_ = grid;
}

void SearchDialog::B_OKClick()
{
    done(QDialog::Accepted);
}
void SearchDialog::B_CancelaClick()
{
    done(QDialog::Rejected);
}
// The menu items search even while the button is disabled.
void SearchDialog::searchActionClick()
{
    B_LocalizaClick();
}
void SearchDialog::okActionClick()
{
    B_OKClick();
}
void SearchDialog::cancelActionClick()
{
    B_CancelaClick();
}

void SearchDialog::wordSearchActionClick()
{
    B_LocalizaClick();
    if (grid_ && isVisible()) // a search that confirmed one row has closed the window
        grid_->setFocus();
}

void SearchDialog::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void SearchDialog::layOutSearchPanel(QLayout *searchControls)
{
    auto *cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    auto *panel = new QHBoxLayout(searchPanel);
    panel->setContentsMargins(6, 2, 6, 2);
    panel->addLayout(searchControls, 1);
    panel->addLayout(cases);
}

CaseOption SearchDialog::caseOption() const
{
    if (RadioMinuscula->isChecked())
        return CaseOption::Minusculas;
    if (RadioIdentico->isChecked())
        return CaseOption::Identico;
    return CaseOption::Maiusculas;
}

void SearchDialog::fillColumnBox(const std::vector<db::Field> &fields, const QList<int> &offered,
                                 int position)
{
    columnBox->clear();
    for (const int field : offered) {
        columnBox->addItem(fields[size_t(field)].name, field);
        columnBox->setItemData(columnBox->count() - 1, isNumber(fields[size_t(field)].type),
                               kNumberColumnRole);
    }
    columnBox->setCurrentIndex(position >= 1 && position <= columnBox->count() ? position - 1 : -1);
}

void SearchDialog::selectOperator(int position)
{
    operatorBox->setCurrentIndex(position >= 1 && position <= operatorBox->count() ? position - 1 : -1);
}

QString SearchDialog::searchLine(db::Params &params) const
{
    const SearchColumn column{columnBox->currentText(),
                              columnBox->currentData(kNumberColumnRole).toBool()};
    return search::searchLine(caseOption(), column, operatorBox->currentText(), Word_Search->text(),
                              params);
}

void SearchDialog::selectWordWhenShown()
{
    Word_Search->selectAll();
    QMetaObject::invokeMethod(Word_Search, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void SearchDialog::run(const std::function<void()> &handler)
{
    forms::runHandler(handler);
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter: the word box's menu takes it first (search, then the grid); elsewhere it confirms.
    // Keys that the focused control leaves unused reach the window and pass here too.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
        if (watched == Word_Search)
            run([this] { wordSearchActionClick(); });
        else if (watched == this)
            run([this] { okActionClick(); });
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::contextMenuEvent(QContextMenuEvent *event)
{
    contextMenu->exec(event->globalPos());
}

} // namespace search
