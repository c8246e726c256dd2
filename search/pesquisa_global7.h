#pragma once
// TF_PesquisaGlobal7: the single-choice search dialog. The caller hands it a SELECT statement;
// the dialog lists the rows, narrows them with a one-column search that runs the statement
// again, sorts them on the server by a click on a column title, and returns one value of the
// row the user confirms. ROWID columns are never shown nor offered, but count in positions.

#include "db/dataset.h"
#include "search/search_dialog.h"

#include <QStringList>

class QTableView;

namespace search {

class DataSetModel;

// pgSingle shows the list only; pgWordSearch adds the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal7 : public SearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7(db::Connection *connection = nullptr, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the rows of `SQL` and returns the value of column `ResultField` (1-based, among all
    // the statement's columns) of the confirmed row; null when cancelled or the list is empty.
    // `DefaultField` (1-based, ROWID counted) and `DefaultOperator` select the search column and
    // operator in word-search mode; `OrderField` names the column of the first sort. A statement
    // that cannot run throws db::Error, a ResultField outside the columns errors::ModuleError.
    db::Value Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const QString &OrderField);

    void B_LocalizaClick() override;
    void gridTitleClick(int column);

    int Tag = 0; // 1 in word-search mode
    // The statement as edited by search and sort; kept until the next Open.
    QStringList sqlLines() const { return sql_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openList();
    void closeList();
    void goToFirstRow();
    void cdsMainAfterOpen();
    void FormShow();

    QTableView *resultGrid; // DBGrid1
    QStringList sql_;
    db::Params params_;
    DataSetModel *cdsMain_;
};

} // namespace search
