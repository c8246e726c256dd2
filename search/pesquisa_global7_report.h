#pragma once
// TF_PesquisaGlobal7Report: the search dialog that returns one or several keys. The caller
// fills `parametrosPesquisa` and calls Open(). Statement contract:
// - multi-choice: the first column is SEL (0), the second the key returned;
// - single-choice: the first column is the key;
// - at most nine columns besides SEL and the active flag;
// - an active flag, if any, is a column named ATIVO (or `nomeCampoAtivo`) holding 1 for active
//   rows: it brings the "Ativos"/"Inativos" boxes, and inactive rows are drawn in red.
// Every search runs the statement again with the typed word bound as a parameter; the grid's
// own title sort and column filters act on the loaded rows only.

#include "db/params.h"
#include "search/dataset_model.h"
#include "search/pesquisa_global7.h"

#include <QStringList>

#include <optional>

class QCheckBox;
class QTableView;
class QToolButton;

namespace search {

class RowFilterProxy;

struct TParametrosPesquisa {
    QString Sql;
    db::Params Parametros;        // the statement's own binds; a search adds the typed word's
    int ResultField = 1;          // not read: the key column is fixed by the mode
    int DefaultField = 2;         // 1-based, among the columns offered for search
    int DefaultOperator = 3;      // 1-based, in the operator box ("Contendo")
    QString nomeCampoAtivo;       // empty: an ATIVO column of the result, if any
    pgStyle Style = pgWordSearch; // not read: the search panel is always offered
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal7Report : public SearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7Report(db::Connection *connection = nullptr, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // The keys chosen: in multi-choice mode those of the marked rows in the list's own order
    // (a one-row list gives its key, marked or not), in single-choice mode that of the current
    // row. No list when the user cancels, when nothing can be chosen (single-choice on an empty
    // list) or when the statement cannot run. The parameters are reset in every case.
    std::optional<QStringList> Open();

    void LimpaParametros();
    void MontaConsulta();
    void B_LocalizaClick() override;
    void chkAtivosClick();
    void chkInativosClick();
    void gridDoubleClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    bool vAtualizandoCheck = false;

    // The statement text of the last opening or search.
    QString lastStatement() const { return lastStatement_; }
    RowFilterProxy *gridFilter() const { return proxy_; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QStringList statementLines() const;
    QString statusLine() const;
    bool statusFilterShown() const;
    void openList(const QStringList &lines, const db::Params &params);
    void closeList();
    void bindColumns();
    void layOutColumns();
    void goToFirstRow();
    int currentSourceRow() const;
    QStringList result() const;
    void changeMarks(DataSetModel::MarkChange change);
    void toggleCurrentMark(); // Space on any cell of the row, in multi-choice mode
    void FormShow();

    QTableView *resultGrid; // cxGrid1
    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QWidget *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    DataSetModel *cdsMain_;
    RowFilterProxy *proxy_;
    int markColumn_ = -1;
    int flagColumn_ = -1;
    QString flagName_; // as the result names it
    int keyColumn_ = 0;
    bool autoWidth_ = true;
    bool showing_ = false;
    QString lastStatement_;
};

} // namespace search
