#include "preview/find_bar.h"

#include "errors/catalogue.h"
#include "preview/page_viewer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace preview {

namespace {

QToolButton *textButton(QWidget *parent, const QString &caption, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FindBar::FindBar(PageViewer *viewer, QWidget *parent) : QFrame(parent), viewer_(viewer)
{
    setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(QStringLiteral("Localizar:"), this));
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setFixedWidth(220);
    edtLocalizar->setClearButtonEnabled(true);
    row->addWidget(edtLocalizar);
    btnAnterior =
        textButton(this, QStringLiteral("Anterior"), QStringLiteral("Ocorrência anterior (Shift+F3)"));
    btnProxima = textButton(this, QStringLiteral("Próxima"), QStringLiteral("Próxima ocorrência (F3)"));
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    btnProxima->setObjectName(QStringLiteral("btnProxima"));
    row->addWidget(btnAnterior);
    row->addWidget(btnProxima);
    lblOcorrencias = new QLabel(this);
    lblOcorrencias->setObjectName(QStringLiteral("lblOcorrencias"));
    row->addWidget(lblOcorrencias);
    row->addStretch(1);
    btnFechar = textButton(this, QStringLiteral("×"), QStringLiteral("Fechar a busca"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    row->addWidget(btnFechar);

    connect(edtLocalizar, &QLineEdit::textChanged, this, &FindBar::search);
    connect(edtLocalizar, &QLineEdit::returnPressed, this,
            [this] { step(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? -1 : 1); });
    connect(btnAnterior, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(btnProxima, &QToolButton::clicked, this, &FindBar::findNext);
    connect(btnFechar, &QToolButton::clicked, this, &FindBar::close);
    hide();
}

void FindBar::open()
{
    startPage_ = viewer_->currentPage() - 1;
    show();
    edtLocalizar->setFocus(Qt::ShortcutFocusReason);
    edtLocalizar->selectAll();
}

void FindBar::close()
{
    hide();
    matches_.clear();
    current_ = -1;
    viewer_->setHighlights({}, -1);
    emit closed();
}

bool FindBar::reopen()
{
    if (!isHidden() && !edtLocalizar->text().isEmpty())
        return false;
    const bool wasHidden = isHidden();
    open();
    if (wasHidden)
        search();
    return true;
}

void FindBar::findNext()
{
    if (!reopen())
        step(1);
}

void FindBar::findPrevious()
{
    if (!reopen())
        step(-1);
}

void FindBar::search()
{
    matches_ = findText(viewer_->pages(), edtLocalizar->text());
    stepped_ = false;
    current_ = firstFromStart();
    showCurrent();
}

int FindBar::firstFromStart() const
{
    if (matches_.empty())
        return -1;
    for (int i = 0; i < int(matches_.size()); ++i)
        if (matches_[i].page >= startPage_)
            return i;
    return 0;
}

void FindBar::pagesAdded(int firstPage)
{
    if (isHidden() || edtLocalizar->text().isEmpty())
        return;
    const std::vector<TextMatch> more = findText(viewer_->pages(), edtLocalizar->text(), firstPage);
    if (more.empty())
        return;
    matches_.insert(matches_.end(), more.begin(), more.end());
    const bool beforeStart = current_ < 0 || matches_[current_].page < startPage_;
    if (beforeStart && !stepped_ && firstFromStart() != current_) {
        current_ = firstFromStart();
        showCurrent();
        return;
    }
    viewer_->setHighlights(matches_, current_); // the new pages' marks; the view stays
    showCount();
}

void FindBar::step(int direction)
{
    if (matches_.empty())
        return;
    const int count = int(matches_.size());
    stepped_ = true;
    current_ = (current_ + direction + count) % count;
    showCurrent();
}

void FindBar::showCurrent()
{
    viewer_->setHighlights(matches_, current_);
    if (current_ >= 0)
        viewer_->showMatch(matches_[current_]);
    showCount();
}

void FindBar::showCount()
{
    if (edtLocalizar->text().isEmpty())
        lblOcorrencias->clear();
    else if (matches_.empty())
        lblOcorrencias->setText(errors::text(errors::Message::TextNotFound));
    else
        lblOcorrencias->setText(
            errors::text(errors::Message::MatchOfMatches,
                         {QString::number(current_ + 1), QString::number(matches_.size())}));
}

} // namespace preview
