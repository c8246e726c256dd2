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
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operatorNames());
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioMaiuscula->setChecked(true);
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

void SearchDialog::createMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = PopupMenu1->addAction(QStringLiteral("OK\tEnter"));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar\tEnter"));
    // The shortcuts work anywhere in the window.
    for (QAction *action : {Pesquisar1, Cancela1}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(Pesquisar1, &QAction::triggered, this, [this] { run([this] { Pesquisar1Click(); }); });
    connect(OK1, &QAction::triggered, this, [this] { run([this] { OK1Click(); }); });
    connect(Cancela1, &QAction::triggered, this, [this] { run([this] { Cancela1Click(); }); });
    connect(Localizar1, &QAction::triggered, this, [this] { run([this] { Localizar1Click(); }); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->exec(Word_Search->mapToGlobal(pos)); });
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
void SearchDialog::Pesquisar1Click()
{
    B_LocalizaClick();
}
void SearchDialog::OK1Click()
{
    B_OKClick();
}
void SearchDialog::Cancela1Click()
{
    B_CancelaClick();
}

void SearchDialog::Localizar1Click()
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
    auto *panel = new QHBoxLayout(Panel1);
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
    ComboBox1->clear();
    for (const int field : offered) {
        ComboBox1->addItem(fields[size_t(field)].name, field);
        ComboBox1->setItemData(ComboBox1->count() - 1, isNumber(fields[size_t(field)].type),
                               kNumberColumnRole);
    }
    ComboBox1->setCurrentIndex(position >= 1 && position <= ComboBox1->count() ? position - 1 : -1);
}

void SearchDialog::selectOperator(int position)
{
    ComboBox2->setCurrentIndex(position >= 1 && position <= ComboBox2->count() ? position - 1 : -1);
}

QString SearchDialog::searchLine(db::Params &params) const
{
    const SearchColumn column{ComboBox1->currentText(),
                              ComboBox1->currentData(kNumberColumnRole).toBool()};
    return search::searchLine(caseOption(), column, ComboBox2->currentText(), Word_Search->text(),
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
            run([this] { Localizar1Click(); });
        else if (watched == this)
            run([this] { OK1Click(); });
        else
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->exec(event->globalPos());
}

} // namespace search
