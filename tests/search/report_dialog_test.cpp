#include "search/column_filter.h"
#include "search/pesquisa_global7_report.h"
#include "tests/forms/gui_support.h"
#include "tests/search/dialog_driver.h"
#include "tests/search/search_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

using search::TF_PesquisaGlobal7Report;
using testsupport::child;
using testsupport::columnTexts;
using testsupport::whileShown;

namespace {

constexpr int kCode = 1; // the key's column in the grid of a multi-choice statement

bool hasDefaults(const search::TParametrosPesquisa &p)
{
    return p.Sql.isEmpty() && p.ResultField == 1 && p.DefaultField == 2 && p.DefaultOperator == 3 &&
           p.nomeCampoAtivo.isEmpty() && p.Style == search::pgWordSearch && !p.utilizaMultiplasSelecao;
}

class SearchDialogReport : public ::testing::Test {
protected:
    void setMulti(const QString &sql = testsupport::kItemsMulti)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    QAbstractItemModel &grid() { return *dialog.grid()->model(); }
    QStringList shownCodes(int column = kCode) { return columnTexts(grid(), column); }
    // Ticks or unticks the mark of the row holding `code`, as a click on its check box does.
    void mark(const QString &code)
    {
        const int row = int(shownCodes().indexOf(code));
        ASSERT_GE(row, 0) << code.toStdString();
        const QModelIndex box = grid().index(row, 0);
        const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        grid().setData(box, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    void goToCode(const QString &code, int column = kCode)
    {
        dialog.grid()->setCurrentIndex(grid().index(int(shownCodes(column).indexOf(code)), column));
    }
    void search(const QString &word)
    {
        child<QLineEdit>(dialog, "Word_Search")->setText(word);
        QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"), Qt::Key_Return);
    }

    testsupport::SearchFixture fx;
    testsupport::MessageLog messages;
    TF_PesquisaGlobal7Report dialog{&fx.connection()};
};

} // namespace

TEST_F(SearchDialogReport, ParametersStartFromTheDefaultsAfterEveryWayOut)
{
    struct Way {
        const char *name;
        const char *sql;
        std::function<void(TF_PesquisaGlobal7Report &)> steps;
    };
    const Way ways[] = {
        {"OK", nullptr, [](auto &d) { child<QToolButton>(d, "B_OK")->click(); }},
        {"Cancela", nullptr, [](auto &d) { child<QToolButton>(d, "B_Cancela")->click(); }},
        {"Esc", nullptr, [](auto &d) { QTest::keyClick(d.grid(), Qt::Key_Escape); }},
        {"close box", nullptr, [](auto &d) { d.close(); }},
        {"failure", "SELECT nada FROM lugar_nenhum", [](auto &) {}},
    };
    for (const Way &way : ways) {
        search::TParametrosPesquisa &p = dialog.parametrosPesquisa;
        p.Sql = way.sql ? QString::fromLatin1(way.sql) : testsupport::kItemsMulti;
        p.ResultField = 3;
        p.DefaultField = 1;
        p.DefaultOperator = 4;
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
        p.Style = search::pgSingle;
        p.utilizaMultiplasSelecao = true;
        bool leftOpen = false;
        whileShown(
            dialog, [&] { way.steps(dialog); }, [&] { return dialog.Open(); }, &leftOpen);
        EXPECT_FALSE(leftOpen) << way.name;
        EXPECT_TRUE(hasDefaults(dialog.parametrosPesquisa)) << way.name;
    }
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

TEST_F(SearchDialogReport, MarkedKeysComeInTheListsOrderWhateverTheGridsSort)
{
    setMulti();
    const auto keys = whileShown(
        dialog,
        [&] {
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            // The show-time search ("Contendo" an empty word) leaves out the row without description.
            EXPECT_EQ(shownCodes(), QStringList({"1", "2", "3", "4", "5", "6", "8"}));
            dialog.grid()->sortByColumn(kCode, Qt::DescendingOrder);
            mark("5");
            mark("2");
            mark("8");
            mark("8"); // a second click unticks
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(keys, QStringList({"2", "5"}));

    setMulti();
    const auto none = whileShown(
        dialog, [&] { child<QToolButton>(dialog, "B_OK")->click(); }, [&] { return dialog.Open(); });
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(SearchDialogReport, BulkButtonsActOnTheRowsTheGridShowsUnderFilterAndSort)
{
    setMulti();
    QStringList visible;
    const auto keys = whileShown(
        dialog,
        [&] {
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            dialog.grid()->sortByColumn(kCode + 1, Qt::AscendingOrder); // by description
            dialog.gridFilter()->setColumnFilter(
                kCode + 1, {search::ColumnFilter::Mode::Contains, QStringLiteral("NHA")});
            visible = shownCodes();
            goToCode("8");
            child<QToolButton>(dialog, "b_SelecionarTodos")->click(); // 6, 8, 4, 5 shown
            EXPECT_EQ(dialog.grid()->currentIndex().data().toString(), "8");
            dialog.gridFilter()->setColumnFilter(
                kCode + 1, {search::ColumnFilter::Mode::Equals, QStringLiteral("Picanha 50%")});
            child<QToolButton>(dialog, "b_DesmarcarTodos")->click(); // 4 only
            dialog.gridFilter()->clearFilters();
            child<QToolButton>(dialog, "b_InverterSelecao")->click(); // every row shown
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(visible, QStringList({"6", "8", "4", "5"}));
    EXPECT_EQ(keys, QStringList({"1", "2", "3", "4"}));
}

TEST_F(SearchDialogReport, OneRowListGivesItsKeyMarkedOrNot)
{
    for (bool multi : {true, false}) {
        dialog.parametrosPesquisa.Sql =
            multi
                ? QStringLiteral("SELECT 0 SEL, i.codigo, i.descricao FROM tulmo_pec.item_pesquisa i "
                                 "WHERE i.codigo = 3")
                : QStringLiteral(
                      "SELECT i.codigo, i.descricao FROM tulmo_pec.item_pesquisa i WHERE i.codigo = 3");
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        bool leftOpen = false;
        const auto keys = whileShown(
            dialog, [&] { QTest::keyClick(dialog.grid(), Qt::Key_Return); },
            [&] { return dialog.Open(); }, &leftOpen);
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(keys, QStringList{"3"}) << multi;
    }
}

TEST_F(SearchDialogReport, SingleChoiceGivesTheCurrentRowAndNothingForAnEmptyList)
{
    dialog.parametrosPesquisa.Sql = testsupport::kItemsSingle;
    const auto keys = whileShown(
        dialog,
        [&] {
            dialog.grid()->sortByColumn(0, Qt::DescendingOrder);
            goToCode("4", 0);
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(keys, QStringList{"4"});

    // OK on an empty grid is a cancel: there is no key to give.
    dialog.parametrosPesquisa.Sql = testsupport::kItemsSingle + QStringLiteral(" LIMIT 0");
    const auto empty = whileShown(
        dialog,
        [&] {
            EXPECT_EQ(grid().rowCount(), 0);
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_FALSE(empty.has_value());
}

TEST_F(SearchDialogReport, WordsReachTheDatabaseOnlyAsAParameter)
{
    const QString longWord = QString(3990, QChar(u'x')) + QStringLiteral("çã'\"%_");
    const QStringList words = {
        "O'Brien", "diz \"oi\"", "100%", "a_b", "x -- y", "a'; DELETE TULMO.CLAUSULA_IN; --",
        "Ação",    longWord,
    };
    std::vector<testsupport::Item> items;
    std::vector<QByteArray> texts;
    texts.reserve(size_t(words.size()));
    items.reserve(size_t(words.size()) + 2);
    for (const QString &w : words)
        texts.push_back(w.toUtf8());
    for (int i = 0; i < int(words.size()); ++i)
        items.push_back({i + 1, texts[i].constData(), 1});
    items.push_back({50, "100 %", 1});
    items.push_back({51, "axb", 1});
    testsupport::SearchFixture nasty(items);
    TF_PesquisaGlobal7Report d(&nasty.connection());
    for (int i = 0; i < int(words.size()); ++i) {
        d.parametrosPesquisa.Sql =
            QStringLiteral("SELECT i.codigo, i.descricao \"Descrição\" FROM tulmo_pec.item_pesquisa i");
        d.parametrosPesquisa.DefaultOperator = 4; // "="
        bool leftOpen = false;
        const auto keys = whileShown(
            d,
            [&] {
                child<QRadioButton>(d, "RadioIdentico")->setChecked(true);
                child<QLineEdit>(d, "Word_Search")->setText(words[i]);
                QTest::keyClick(child<QLineEdit>(d, "Word_Search"),
                                Qt::Key_Return); // one row: confirmed at once
            },
            [&] { return d.Open(); }, &leftOpen);
        EXPECT_FALSE(leftOpen) << i;
        EXPECT_EQ(keys, QStringList{QString::number(i + 1)}) << words[i].left(40).toStdString();
        EXPECT_FALSE(d.lastStatement().contains(words[i])) << i;
    }
    EXPECT_EQ(nasty.connection().query("SELECT * FROM tulmo_pec.item_pesquisa").recordCount(),
              int(words.size()) + 2);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

TEST_F(SearchDialogReport, StatusBoxesFilterByTheFlagAndInactiveRowsAreRed)
{
    setMulti();
    QStringList ativos, inativos, both, neither;
    QStringList reds;
    whileShown(
        dialog,
        [&] {
            EXPECT_FALSE(child<QWidget>(dialog, "pnlAtivo")->isHidden());
            EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->count(),
                      2); // "Código", "Descrição": no SEL, no flag
            ativos = shownCodes();
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            both = shownCodes();
            for (int row = 0; row < grid().rowCount(); ++row)
                if (grid().index(row, 2).data(Qt::ForegroundRole).value<QColor>() == QColor(255, 0, 0))
                    reds << grid().index(row, kCode).data().toString();
            child<QCheckBox>(dialog, "chkAtivos")->setChecked(false);
            inativos = shownCodes();
            mark("3");
            child<QCheckBox>(dialog, "chkInativos")
                ->setChecked(false); // neither: a message, and the list stays
            neither = shownCodes();
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(ativos, QStringList({"1", "2", "4", "6"}));
    EXPECT_EQ(both, QStringList({"1", "2", "3", "4", "5", "6", "8"}));
    EXPECT_EQ(reds, QStringList({"3", "5", "8"}));
    EXPECT_EQ(inativos, QStringList({"3", "5", "8"}));
    EXPECT_EQ(neither, inativos);
    EXPECT_EQ(messages.boxes,
              QStringList{"information: Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});
}

TEST_F(SearchDialogReport, TheFlagIsAColumnOfTheResultNotAWordOfTheStatement)
{
    struct Case {
        const char *columns;
        const char *flagName;
        bool panel;
        int rows;
    };
    const Case cases[] = {
        {"i.codigo, 'x' \"Relativo\", i.descricao", "", false, 8},
        {"i.codigo, i.ativo ATIVO_X, i.descricao", "", false, 8},
        {"i.codigo, i.descricao, 5 \"ativo\"", "", true, 0}, // found whatever its case
        {"i.codigo, i.descricao, i.ativo", "", true, 4},
        {"i.codigo, i.descricao, i.ativo SITUACAO", "situacao", true, 4},
    };
    for (const Case &c : cases) {
        setMulti(QStringLiteral("SELECT 0 SEL, %1 FROM tulmo_pec.item_pesquisa i /* relativo */")
                     .arg(QLatin1String(c.columns)));
        dialog.parametrosPesquisa.nomeCampoAtivo = QLatin1String(c.flagName);
        bool panel = false;
        int rows = -1;
        whileShown(
            dialog,
            [&] {
                panel = !child<QWidget>(dialog, "pnlAtivo")->isHidden();
                rows = grid().rowCount();
                child<QToolButton>(dialog, "B_Cancela")->click();
            },
            [&] { return dialog.Open(); });
        EXPECT_EQ(panel, c.panel) << c.columns;
        EXPECT_EQ(rows, c.rows) << c.columns;
    }
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

TEST_F(SearchDialogReport, OnlyAUserSearchConfirmsASingleRow)
{
    setMulti();
    const auto first = whileShown(
        dialog, [&] { search(QStringLiteral("fraldinha")); }, [&] { return dialog.Open(); });
    EXPECT_EQ(first, QStringList{"6"});

    // The next call opens filtered by the same word, selected; one row does not close it.
    setMulti();
    QString selected;
    QStringList shown;
    bool leftOpen = false;
    whileShown(
        dialog,
        [&] {
            selected = child<QLineEdit>(dialog, "Word_Search")->selectedText();
            shown = shownCodes();
        },
        [&] { return dialog.Open(); }, &leftOpen);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(selected, "fraldinha");
    EXPECT_EQ(shown, QStringList{"6"});

    // A status box's re-run does not confirm either: "acém" is inactive.
    setMulti();
    whileShown(
        dialog,
        [&] {
            child<QRadioButton>(dialog, "RadioMinuscula")->setChecked(true);
            search(QStringLiteral("acém"));
            EXPECT_EQ(grid().rowCount(), 0);
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            shown = shownCodes();
        },
        [&] { return dialog.Open(); }, &leftOpen);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(shown, QStringList{"3"});
}

TEST_F(SearchDialogReport, KeyboardPaths)
{
    setMulti();
    QWidget *focusAfterSearch = nullptr;
    QStringList afterF3;
    const auto keys = whileShown(
        dialog,
        [&] {
            child<QLineEdit>(dialog, "Word_Search")->setText(QStringLiteral("nha"));
            QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"),
                            Qt::Key_Return); // search, then the grid
            focusAfterSearch = QApplication::focusWidget();
            EXPECT_EQ(shownCodes(), QStringList({"4", "6"})); // the active ones
            child<QLineEdit>(dialog, "Word_Search")->clear();
            EXPECT_FALSE(child<QToolButton>(dialog, "B_Localiza")->isEnabled());
            QTest::keyClick(dialog.grid(), Qt::Key_F3); // searches all the same
            afterF3 = shownCodes();
            mark("2");
            QTest::keyClick(dialog.grid(), Qt::Key_Enter); // the keypad's Enter confirms
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(focusAfterSearch, dialog.grid());
    EXPECT_EQ(afterF3, QStringList({"1", "2", "4", "6"}));
    EXPECT_EQ(keys, QStringList{"2"});

    setMulti();
    const auto cancelled = whileShown(
        dialog, [&] { QTest::keyClick(child<QLineEdit>(dialog, "Word_Search"), Qt::Key_Escape); },
        [&] { return dialog.Open(); });
    EXPECT_FALSE(cancelled.has_value());
}

TEST_F(SearchDialogReport, DoubleClickMarksTheRowAndConfirms)
{
    setMulti();
    const auto keys = whileShown(
        dialog,
        [&] {
            mark("2");
            const QModelIndex six = grid().index(int(shownCodes().indexOf("6")), kCode + 1);
            const QPoint at = dialog.grid()->visualRect(six).center();
            // A double-click as the platform delivers it: press, release, double-click, release.
            QWidget *cells = dialog.grid()->viewport();
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
            QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
            QTest::mouseRelease(cells, Qt::LeftButton, {}, at);
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(keys, QStringList({"2", "6"}));
}

TEST_F(SearchDialogReport, FailedSearchIsShownTheWindowStaysAndTheCursorComesBack)
{
    // One column besides SEL and the flag: the default search column (2) does not exist.
    setMulti(QStringLiteral("SELECT 0 SEL, i.codigo, i.ativo FROM tulmo_pec.item_pesquisa i"));
    int rowsAfterFailure = -1;
    QStringList afterRetry;
    const auto keys = whileShown(
        dialog,
        [&] {
            rowsAfterFailure = grid().rowCount();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            child<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(0);
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            afterRetry = shownCodes();
            child<QToolButton>(dialog, "B_Cancela")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_FALSE(keys.has_value());
    EXPECT_EQ(rowsAfterFailure, 0);
    EXPECT_EQ(afterRetry.size(), 8);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].startsWith("error: ")) << messages.boxes[0].toStdString();
}

TEST_F(SearchDialogReport, OpenGivesNoListWhenTheStatementDoesNotFit)
{
    struct Case {
        const char *sql;
        bool multi;
    };
    const Case cases[] = {
        {"SELECT nada FROM lugar_nenhum", false},
        {"SELECT i.codigo, i.descricao FROM tulmo_pec.item_pesquisa i", true}, // no SEL
        {"SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL", true},
    };
    for (const Case &c : cases) {
        dialog.parametrosPesquisa.Sql = QLatin1String(c.sql);
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
        bool leftOpen = false;
        const auto keys = whileShown(
            dialog, [] {}, [&] { return dialog.Open(); }, &leftOpen);
        EXPECT_FALSE(keys.has_value()) << c.sql;
        EXPECT_FALSE(leftOpen) << c.sql;
        EXPECT_TRUE(hasDefaults(dialog.parametrosPesquisa)) << c.sql;
    }
    // Nine columns besides SEL fit.
    setMulti(QStringLiteral("SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I FROM DUAL"));
    const auto nine = whileShown(
        dialog, [&] { child<QToolButton>(dialog, "B_OK")->click(); }, [&] { return dialog.Open(); });
    EXPECT_EQ(nine, QStringList{"1"});
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.boxes.join('\n').toStdString();
}

TEST_F(SearchDialogReport, RunsOnTheDataModulesConnectionByDefault)
{
    data::Global_Library = fx.library.get();
    TF_PesquisaGlobal7Report moduleDialog;
    moduleDialog.parametrosPesquisa.Sql = testsupport::kItemsSingle + QStringLiteral(" LIMIT 1");
    const auto keys = whileShown(
        moduleDialog, [&] { child<QToolButton>(moduleDialog, "B_OK")->click(); },
        [&] { return moduleDialog.Open(); });
    data::Global_Library = nullptr;
    EXPECT_EQ(keys, QStringList{"1"});
}

TEST_F(SearchDialogReport, SpaceTicksTheRowFromAnyCellAndTheFocusedCellIsFramed)
{
    setMulti();
    const auto keys = whileShown(
        dialog,
        [&] {
            child<QCheckBox>(dialog, "chkInativos")->setChecked(true);
            QApplication::setActiveWindow(&dialog);
            dialog.grid()->setFocus(Qt::TabFocusReason); // as the keyboard brings it
            for (int column = 0; column < grid().columnCount(); ++column) {
                goToCode("3");
                dialog.grid()->setCurrentIndex(
                    grid().index(dialog.grid()->currentIndex().row(), column));
                QTest::keyClick(dialog.grid(), Qt::Key_Space);
                EXPECT_EQ(grid()
                              .index(dialog.grid()->currentIndex().row(), 0)
                              .data(Qt::CheckStateRole)
                              .toInt(),
                          column % 2 == 0 ? Qt::Checked : Qt::Unchecked)
                    << "column " << column;
            }
            goToCode("5");
            dialog.grid()->setCurrentIndex(
                grid().index(dialog.grid()->currentIndex().row(), kCode + 1));
            QTest::keyClick(dialog.grid(), Qt::Key_Space);

            // The focused cell differs from its neighbour in the same selected row only by its frame.
            QTableView *view = dialog.grid();
            const QRect cell = view->visualRect(view->currentIndex());
            const QImage shot = view->viewport()->grab().toImage();
            const QRect left = view->visualRect(grid().index(view->currentIndex().row(), kCode));
            int differing = 0;
            for (int x = 1; x < qMin(cell.width(), left.width()) - 1; ++x)
                differing += shot.pixel(cell.left() + x, cell.top() + 1) !=
                             shot.pixel(left.left() + x, left.top() + 1);
            EXPECT_GT(differing, 2) << "no sign of the focused cell";
            // Its text in the selection's text colour (white; no style's wash over it greying it).
            int brightest = 0;
            for (int y = cell.top() + 3; y < cell.bottom() - 2; ++y)
                for (int x = cell.left() + 3; x < cell.right() - 2; ++x)
                    brightest = qMax(brightest, qGray(shot.pixel(x, y)));
            EXPECT_GE(brightest, qGray(view->palette().color(QPalette::HighlightedText).rgb()) - 8);
            child<QToolButton>(dialog, "B_OK")->click();
        },
        [&] { return dialog.Open(); });
    EXPECT_EQ(keys, QStringList({"5"}));
}
