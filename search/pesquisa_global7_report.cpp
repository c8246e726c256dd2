#include "search/pesquisa_global7_report.h"

#include "search/grid_focus.h"

#include "data/module_format.h"
#include "db/connection.h"
#include "errors/error.h"
#include "forms/messages.h"
#include "search/column_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

namespace {

constexpr int kDataColumns = 9; // the grid binds at most nine columns besides SEL
constexpr int kMarkWidth = 41;

// Glyphs of the bulk buttons: a ticked box, an empty box, a ticked and an empty box.
QIcon markGlyph(bool first, bool second)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const auto box = [&p](QRectF r, bool ticked) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        if (ticked) {
            p.setPen(QPen(QColor(0, 0, 160), 1.6));
            p.drawPolyline(QPolygonF{{r.left() + 1.5, r.center().y()},
                                     {r.center().x() - 0.5, r.bottom() - 1.5},
                                     {r.right() - 1.5, r.top() + 1.5}});
        }
    };
    if (first == second) {
        box(QRectF(2.5, 2.5, 11, 11), first);
    } else {
        box(QRectF(0.5, 0.5, 9, 9), first);
        box(QRectF(6.5, 6.5, 9, 9), second);
    }
    return QIcon(pixmap);
}

QToolButton *bulkButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &glyph)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    return button;
}

int lastColumnNamed(const db::DataSet &rows, const QString &name)
{
    int found = -1;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (rows.fields()[i].name.compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    return found;
}

} // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(db::Connection *connection, QWidget *parent)
    : SearchDialog(connection, parent), cdsMain_(new DataSetModel(this)),
      proxy_(new RowFilterProxy(this))
{
    proxy_->setSourceModel(cdsMain_);
    proxy_->setSortRole(DataSetModel::SortRole);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(proxy_);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->sortByColumn(-1, Qt::AscendingOrder);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    QPalette selection = cxGrid1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        selection.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1->setPalette(selection);
    attachFilterMenu(cxGrid1, proxy_);
    showFocusAndTickWithSpace(cxGrid1, [this] {
        if (!parametrosPesquisa.utilizaMultiplasSelecao)
            return false;
        run([this] { toggleCurrentMark(); });
        return true;
    });
    connect(cxGrid1, &QTableView::doubleClicked, this,
            [this] { run([this] { cxGrid1DBTableView1DblClick(); }); });
    setGrid(cxGrid1);

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    connect(chkAtivos, &QCheckBox::toggled, this, [this] { run([this] { chkAtivosClick(); }); });
    connect(chkInativos, &QCheckBox::toggled, this, [this] { run([this] { chkInativosClick(); }); });
    auto *status = new QHBoxLayout(pnlAtivo);
    status->setContentsMargins(0, 0, 0, 0);
    status->addWidget(chkAtivos);
    status->addWidget(chkInativos);
    status->addStretch(1);

    // Search panel: column, operator and word in a row with the status boxes below them, and
    // the case options stacked on the right.
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1, 3);
    searchRow->addWidget(ComboBox2, 2);
    searchRow->addWidget(Word_Search, 4);
    auto *left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(pnlAtivo);
    layOutSearchPanel(left);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = bulkButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                   QStringLiteral("Selecionar Todos"), markGlyph(true, true));
    b_DesmarcarTodos = bulkButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                  QStringLiteral("Desmarcar Todos"), markGlyph(false, false));
    b_InverterSelecao = bulkButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                   QStringLiteral("Inverter Seleção"), markGlyph(true, false));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            [this] { run([this] { b_SelecionarTodosClick(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            [this] { run([this] { b_DesmarcarTodosClick(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            [this] { run([this] { b_InverterSelecaoClick(); }); });
    auto *bulk = new QHBoxLayout(pnlMultiplasSelecao);
    bulk->setContentsMargins(4, 2, 4, 2);
    bulk->setSpacing(2);
    bulk->addWidget(b_SelecionarTodos);
    bulk->addWidget(b_DesmarcarTodos);
    bulk->addWidget(b_InverterSelecao);
    bulk->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);
    resize(526, 380);
    LimpaParametros();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

QStringList TF_PesquisaGlobal7Report::statementLines() const
{
    return {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
            kWhereMarker, kOrderByMarker};
}

void TF_PesquisaGlobal7Report::MontaConsulta()
{
    closeList();
    openList(statementLines(), parametrosPesquisa.Parametros);
}

void TF_PesquisaGlobal7Report::openList(const QStringList &lines, const db::Params &params)
{
    lastStatement_ = lines.join(u'\n');
    cdsMain_->setDataSet(connection().query(lastStatement_, params));
    layOutColumns();
    goToFirstRow();
}

void TF_PesquisaGlobal7Report::closeList()
{
    cdsMain_->clear();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        proxy_->clearFilters();
        cxGrid1->sortByColumn(-1, Qt::AscendingOrder);
        cdsMain_->setMarkColumn(-1);
        cdsMain_->setFlagColumn(-1, false);
        MontaConsulta();
        bindColumns();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        selectOperator(parametrosPesquisa.DefaultOperator);

        const bool accepted = exec() == QDialog::Accepted;
        std::optional<QStringList> keys;
        if (accepted && (multi || currentSourceRow() >= 0))
            keys = result();
        LimpaParametros();
        closeList();
        return keys;
    } catch (...) {
        // A failure here is not reported: the caller just gets no list.
        LimpaParametros();
        closeList();
        return std::nullopt;
    }
}

void TF_PesquisaGlobal7Report::bindColumns()
{
    const db::DataSet &rows = cdsMain_->dataSet();
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // The active flag is found by the result's column name, never by the statement's text.
    if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
        lastColumnNamed(rows, QStringLiteral("ATIVO")) >= 0)
        parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    flagColumn_ = parametrosPesquisa.nomeCampoAtivo.isEmpty()
                      ? -1
                      : lastColumnNamed(rows, parametrosPesquisa.nomeCampoAtivo);
    if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && flagColumn_ < 0)
        throw errors::ModuleError(errors::Message::SearchFieldNotFound,
                                  {parametrosPesquisa.nomeCampoAtivo});
    markColumn_ = multi ? lastColumnNamed(rows, QStringLiteral("SEL")) : -1;
    if (multi && markColumn_ < 0)
        throw errors::ModuleError(errors::Message::SearchFieldNotFound, {QStringLiteral("SEL")});
    keyColumn_ = multi ? 1 : 0;
    if (keyColumn_ >= rows.fieldCount())
        throw errors::ModuleError(errors::Message::SearchWithoutKeyColumn);

    QList<int> offered;
    for (int i = 0; i < rows.fieldCount(); ++i)
        if (i != flagColumn_ && i != markColumn_)
            offered.append(i);
    if (offered.size() > kDataColumns)
        throw errors::ModuleError(errors::Message::SearchTooManyColumns,
                                  {QString::number(kDataColumns)});
    flagName_ = flagColumn_ >= 0 ? rows.fields()[flagColumn_].name : QString();
    pnlAtivo->setVisible(flagColumn_ >= 0);
    cdsMain_->setMarkColumn(markColumn_);
    cdsMain_->setFlagColumn(flagColumn_, true);
    // Few columns share the grid's width; more are sized to their content.
    autoWidth_ = rows.fieldCount() - (flagColumn_ >= 0 ? 1 : 0) <= 3;
    layOutColumns();
    fillColumnBox(rows.fields(), offered, parametrosPesquisa.DefaultField);
}

void TF_PesquisaGlobal7Report::layOutColumns()
{
    QHeaderView *header = cxGrid1->horizontalHeader();
    header->setSectionResizeMode(autoWidth_ ? QHeaderView::Stretch : QHeaderView::Interactive);
    for (int i = 0; i < cdsMain_->columnCount(); ++i)
        cxGrid1->setColumnHidden(i, i == flagColumn_);
    if (!autoWidth_)
        cxGrid1->resizeColumnsToContents();
    if (markColumn_ >= 0 && markColumn_ < cdsMain_->columnCount()) {
        header->setSectionResizeMode(markColumn_, QHeaderView::Fixed);
        header->resizeSection(markColumn_, kMarkWidth);
    }
}

bool TF_PesquisaGlobal7Report::statusFilterShown() const
{
    return !pnlAtivo->isHidden();
}

QString TF_PesquisaGlobal7Report::statusLine() const
{
    const QString flag = quoteIdentifier(flagName_);
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        return QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
    if (chkInativos->isChecked() && !chkAtivos->isChecked())
        return QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
    return {};
}

void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    if (statusFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        forms::showInformation(errors::text(errors::Message::ChooseActiveOrInactive));
        return;
    }
    db::Params params = parametrosPesquisa.Parametros;
    QStringList lines = statementLines();
    lines.insert(lastLineWith(lines, kWhereMarker) + 1, searchLine(params));
    if (statusFilterShown())
        lines << statusLine();
    WaitCursor wait;
    closeList();
    openList(lines, params);
    if (cdsMain_->rowCount() == 1 && !vAtualizandoCheck && !showing_)
        B_OKClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    vAtualizandoCheck = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{vAtualizandoCheck};
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    chkAtivosClick();
}

void TF_PesquisaGlobal7Report::goToFirstRow()
{
    if (cdsMain_->rowCount() == 0)
        return;
    QModelIndex first = proxy_->mapFromSource(cdsMain_->index(0, keyColumn_));
    if (!first.isValid())
        first = proxy_->index(0, keyColumn_);
    cxGrid1->setCurrentIndex(first);
}

int TF_PesquisaGlobal7Report::currentSourceRow() const
{
    const QModelIndex current = proxy_->mapToSource(cxGrid1->currentIndex());
    return current.isValid() ? current.row() : -1;
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    if (cdsMain_->rowCount() == 0)
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao && currentSourceRow() >= 0)
        cdsMain_->changeMarks({currentSourceRow()}, DataSetModel::MarkChange::Set);
    B_OKClick();
}

void TF_PesquisaGlobal7Report::toggleCurrentMark()
{
    if (currentSourceRow() >= 0)
        cdsMain_->changeMarks({currentSourceRow()}, DataSetModel::MarkChange::Invert);
}

void TF_PesquisaGlobal7Report::changeMarks(DataSetModel::MarkChange change)
{
    if (cdsMain_->rowCount() == 0)
        return;
    const QPersistentModelIndex current = cxGrid1->currentIndex();
    cdsMain_->changeMarks(proxy_->visibleSourceRows(), change);
    cxGrid1->setCurrentIndex(current);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    changeMarks(DataSetModel::MarkChange::Set);
}
void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    changeMarks(DataSetModel::MarkChange::Clear);
}
void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    changeMarks(DataSetModel::MarkChange::Invert);
}

QStringList TF_PesquisaGlobal7Report::result() const
{
    const db::DataSet &rows = cdsMain_->dataSet();
    const auto key = [&](int row) { return data::asText(rows.at(row, keyColumn_)); };
    QStringList keys;
    if (!parametrosPesquisa.utilizaMultiplasSelecao)
        return {key(currentSourceRow())};
    if (rows.recordCount() == 1)
        return {key(0)};
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.at(row, markColumn_).toDouble() == 1)
            keys << key(row);
    return keys;
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent *event)
{
    SearchDialog::showEvent(event);
    FormShow();
}

void TF_PesquisaGlobal7Report::FormShow()
{
    vAtualizandoCheck = false;
    {
        // The show-time search below covers the boxes' new state.
        const QSignalBlocker ativos(chkAtivos), inativos(chkInativos);
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
    }
    Word_Search->setFocus();
    selectWordWhenShown();
    // The list opens filtered by the word left from the last call; one row does not confirm.
    showing_ = true;
    run([this] { B_LocalizaClick(); });
    showing_ = false;
}

void TF_PesquisaGlobal7Report::done(int result)
{
    if (result != QDialog::Accepted)
        LimpaParametros();
    SearchDialog::done(result);
}

} // namespace search
