// The multi-choice search dialog over a statement of 100,000 rows (four columns and the active
// flag): Open to the first painted grid (the list is read twice: the opening and the show-time
// search), and a user search ("Contendo", "Maiúsculas") that keeps every row or one in ten,
// repainted. Counters: rows listed, the process's resident memory and its peak.

#include "bench/support/memory.h"
#include "data/global_library.h"
#include "search/pesquisa_global7_report.h"
#include "tests/support/embedded_fixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kRows = 100000;

const QString kStatement = QStringLiteral(
    "SELECT 0 SEL, b.codigo \"Código\", b.descricao \"Descrição\", b.grupo \"Grupo\", b.ativo"
    " FROM tulmo_pec.bench_item b ORDER BY b.codigo");

// A fixture database with the 100,000 items, and the data module connected to it.
class Items {
public:
    static Items &instance()
    {
        static Items items;
        return items;
    }
    db::Connection &connection() { return library_.DBXConnection; }

private:
    Items() : fixture_(dir_.filePath(QStringLiteral("db")))
    {
        fixture_.database(QStringLiteral("TULMO_PEC"))
            .exec(QStringLiteral(
                      "CREATE TABLE BENCH_ITEM (CODIGO NUMBER(8), DESCRICAO VARCHAR2(60), GRUPO "
                      "VARCHAR2(20),"
                      " ATIVO NUMBER(1));"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                      " INSERT INTO BENCH_ITEM SELECT i, 'Item ' || i || CASE i % 10 WHEN 0 THEN ' "
                      "ação' ELSE"
                      " ' corte' END, 'Grupo ' || (i % 37), CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END FROM "
                      "n;")
                      .arg(kRows));
        fixture_.exportRolePassword();
        library_.DBXConnection.setDatabase(QStringLiteral("sqlite:") + fixture_.folder());
        library_.DBXConnection.setUserName(fixture_.userName());
        library_.DBXConnection.setPassword(fixture_.password());
        library_.DBXConnection.setExtra(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        library_.DBXConnection.open();
    }

    QTemporaryDir dir_;
    embedded::Fixture fixture_;
    data::TGlobal_Library library_;
};

// Closes the dialog once its grid has painted.
class CloseOnFirstPaint : public QObject {
public:
    explicit CloseOnFirstPaint(QDialog *dialog) : dialog_(dialog) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(dialog_, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }

private:
    QDialog *dialog_;
};

void setCounters(benchmark::State &state, int rows)
{
    state.counters["rows"] = rows;
    state.counters["rss_mb"] = bench::residentMb();
    state.counters["peak_rss_mb"] = bench::peakResidentMb();
}

void BM_OpenToFirstPaint(benchmark::State &state)
{
    search::TF_PesquisaGlobal7Report dialog(&Items::instance().connection());
    CloseOnFirstPaint closer(&dialog);
    dialog.cxGrid1->viewport()->installEventFilter(&closer);
    bench::resetPeakResident();
    int rows = 0; // the most rows the grid listed
    QObject::connect(dialog.cxGrid1->model(), &QAbstractItemModel::modelReset, &dialog,
                     [&] { rows = std::max(rows, dialog.cxGrid1->model()->rowCount()); });
    for (auto _ : state) {
        dialog.parametrosPesquisa.Sql = kStatement;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        benchmark::DoNotOptimize(dialog.Open());
    }
    setCounters(state, rows);
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg: 0 keeps every row ("ITEM"), 1 keeps one in ten ("AÇÃO").
void BM_UserSearch(benchmark::State &state)
{
    search::TF_PesquisaGlobal7Report dialog(&Items::instance().connection());
    dialog.parametrosPesquisa.Sql = kStatement;
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const QString word = state.range(0) == 0 ? QStringLiteral("item") : QStringLiteral("AÇÃO");
    int rows = 0;
    QTimer::singleShot(0, &dialog, [&] {
        bench::resetPeakResident();
        for (auto _ : state) {
            dialog.Word_Search->setText(word);
            dialog.Pesquisar1->trigger();
            dialog.cxGrid1->viewport()->repaint();
        }
        rows = dialog.cxGrid1->model()->rowCount();
        dialog.reject();
    });
    dialog.Open();
    setCounters(state, rows);
}
BENCHMARK(BM_UserSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
