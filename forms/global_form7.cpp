#include "forms/global_form7.h"

#include "forms/colours.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace forms {

namespace {

constexpr int stripHeight = 37;
constexpr int topMarginHeight = 5;
constexpr int toolBarHeight = 30;
constexpr int bevelHeight = 3;

} // namespace

QFont msSansSerif(int pointSize, bool bold)
{
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setBold(bold);
    return font;
}

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setFont(msSansSerif(8));
    setOwnColour(this, QPalette::WindowText, Qt::black);

    Panel_ToolBar = new WhitePanel(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_TopToolBar = new WhitePanel(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    toolBar = new QWidget(Panel_ToolBar);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    auto *items = new QHBoxLayout(toolBar);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    items->addStretch(1);

    Template_Separator1 = new QWidget(toolBar);
    Template_Separator1->setObjectName(QStringLiteral("Template_Separator1"));
    Template_Separator1->setFixedSize(4, 26);
    addToToolBar(Template_Separator1);
    Panel_Separator_1 = new WhitePanel(toolBar);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    addToToolBar(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);

    setFixedSize(615, 335);
    layOutToolBarStrip();
    // The window sees every key first, whichever control has the focus.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void TCF_Global_Form7::addToToolBar(QWidget *item)
{
    auto *items = static_cast<QHBoxLayout *>(toolBar->layout());
    items->insertWidget(items->count() - 1, item, 0, Qt::AlignTop);
}

bool TCF_Global_Form7::FormKeyPress(QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || modifiers != Qt::NoModifier)
        return false;
    focusNextPrevChild(true);
    return true;
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this)
        return FormKeyPress(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // A report window has no cancel button: Escape leaves it open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}

void TCF_Global_Form7::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOutToolBarStrip();
}

void TCF_Global_Form7::layOutToolBarStrip()
{
    const int w = width();
    Panel_ToolBar->setGeometry(0, 0, w, stripHeight);
    Panel_TopToolBar->setGeometry(0, 0, w, topMarginHeight);
    toolBar->setGeometry(0, topMarginHeight, w, toolBarHeight);
    Bevel_Panel->setGeometry(0, stripHeight - bevelHeight, w, bevelHeight);
    Bevel_Panel->raise();
}

} // namespace forms
