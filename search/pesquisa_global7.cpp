#include "search/pesquisa_global7.h"

#include "db/connection.h"
#include "errors/error.h"
#include "forms/global_form7.h"
#include "search/dataset_model.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace search {

namespace {

// Ascending, nulls last: Oracle's default order, said explicitly for the embedded database.
QString orderByLine(const QString &column)
{
    return QStringLiteral("ORDER BY ") + quoteIdentifier(column) + QStringLiteral(" NULLS LAST");
}

bool isRowId(const QString &name)
{
    return name.compare(QStringLiteral("ROWID"), Qt::CaseInsensitive) == 0;
}

} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(db::Connection *connection, QWidget *parent)
    : SearchDialog(connection, parent), cdsMain_(new DataSetModel(this))
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(cdsMain_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    QHeaderView *titles = DBGrid1->horizontalHeader();
    titles->setFont(forms::msSansSerif(8, true));
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { run([=, this] { DBGrid1TitleClick(column); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { run([this] { B_OKClick(); }); });
    setGrid(DBGrid1);

    // Search panel: column, operator and word in one row, the case options stacked beside.
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1, 3);
    searchRow->addWidget(ComboBox2, 2);
    searchRow->addWidget(Word_Search, 4);
    layOutSearchPanel(searchRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    resize(506, 360);
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

db::Value TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    closeList();
    sql_ = {QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kWhereMarker, kOrderByMarker};
    if (!OrderField.isEmpty())
        sql_ << orderByLine(OrderField.trimmed());
    params_ = {};
    struct CloseAtEnd {
        TF_PesquisaGlobal7 *dialog;
        ~CloseAtEnd() { dialog->closeList(); }
    } closeAtEnd{this};
    openList();

    const bool wordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    Tag = wordSearch ? 1 : 0;
    if (wordSearch) {
        QList<int> columns;
        int rowId = -1;
        const auto &fields = cdsMain_->dataSet().fields();
        for (int i = 0; i < int(fields.size()); ++i) {
            columns.append(i);
            if (isRowId(fields[i].name))
                rowId = i;
        }
        fillColumnBox(fields, columns, DefaultField);
        if (rowId >= 0) {
            const bool rowIdSelected = ComboBox1->currentIndex() == rowId;
            ComboBox1->removeItem(rowId);
            if (rowIdSelected)
                ComboBox1->setCurrentIndex(-1);
        }
        selectOperator(DefaultOperator);
    }

    if (exec() != QDialog::Accepted)
        return db::Value::null();
    const db::DataSet &rows = cdsMain_->dataSet();
    if (ResultField < 1 || ResultField > rows.fieldCount())
        throw errors::ModuleError(errors::Message::SearchFieldOutOfRange,
                                  {QString::number(ResultField)});
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    if (row >= rows.recordCount())
        return db::Value::null();
    return rows.at(row, ResultField - 1);
}

void TF_PesquisaGlobal7::openList()
{
    cdsMain_->setDataSet(connection().query(sql_.join(u'\n'), params_));
    cdsMainAfterOpen();
    goToFirstRow();
}

void TF_PesquisaGlobal7::goToFirstRow()
{
    for (int column = 0; column < cdsMain_->columnCount() && cdsMain_->rowCount() > 0; ++column) {
        if (!DBGrid1->isColumnHidden(column)) {
            DBGrid1->setCurrentIndex(cdsMain_->index(0, column));
            return;
        }
    }
}

void TF_PesquisaGlobal7::closeList()
{
    cdsMain_->clear();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    const auto &fields = cdsMain_->dataSet().fields();
    for (int i = 0; i < int(fields.size()); ++i)
        DBGrid1->setColumnHidden(i, isRowId(fields[i].name));
    DBGrid1->resizeColumnsToContents();
}

void TF_PesquisaGlobal7::showEvent(QShowEvent *event)
{
    SearchDialog::showEvent(event);
    FormShow();
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        selectWordWhenShown();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    WaitCursor wait;
    const qsizetype where = lastLineWith(sql_, kWhereMarker);
    const qsizetype orderBy = lastLineWith(sql_, kOrderByMarker);
    if (where < 0 || orderBy < where)
        throw errors::ModuleError(errors::Message::SearchMarkersLost);
    db::Params params;
    const QString line = searchLine(params);
    // The marker and any earlier search line give way to the marker and the new line.
    sql_.erase(sql_.begin() + where, sql_.begin() + orderBy);
    sql_.insert(where, line);
    sql_.insert(where, kWhereMarker);
    params_ = params;
    closeList();
    openList();
    if (cdsMain_->rowCount() == 1)
        B_OKClick();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    const auto &fields = cdsMain_->dataSet().fields();
    if (column < 0 || column >= int(fields.size()))
        return;
    WaitCursor wait;
    const qsizetype orderBy = lastLineWith(sql_, kOrderByMarker);
    if (orderBy < 0)
        throw errors::ModuleError(errors::Message::SearchMarkersLost);
    sql_.erase(sql_.begin() + orderBy, sql_.end());
    sql_ << kOrderByMarker << orderByLine(fields[column].name);
    closeList();
    openList();
}

} // namespace search
