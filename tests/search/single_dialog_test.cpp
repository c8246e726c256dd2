#include "db/error.h"
#include "errors/error.h"
#include "search/pesquisa_global7.h"
#include "tests/forms/gui_support.h"
#include "tests/search/dialog_driver.h"
#include "tests/search/search_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using search::TF_PesquisaGlobal7;
using testsupport::columnTexts;
using testsupport::whileShown;

namespace {

const QString kWithRowId = QStringLiteral(
    "SELECT i.ROWID, i.codigo CODIGO, i.descricao DESCRICAO FROM tulmo_pec.item_pesquisa i");

class SearchDialogSingle : public ::testing::Test {
protected:
    db::Value open(const QString &sql, int result, search::pgStyle style,
                   const std::function<void()> &steps, const QString &orderField = {})
    {
        return whileShown(dialog, steps,
                          [&] { return dialog.Open(sql, result, 3, 3, style, orderField); });
    }
    QStringList shown(int column) { return columnTexts(*dialog.DBGrid1->model(), column); }
    void search(const QString &word)
    {
        dialog.Word_Search->setText(word);
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    }

    testsupport::SearchFixture fx;
    testsupport::MessageLog messages;
    TF_PesquisaGlobal7 dialog{&fx.connection()};
};

} // namespace

TEST_F(SearchDialogSingle, RowIdIsHiddenAndNotOfferedButCountsInPositions)
{
    QStringList offered;
    bool rowIdHidden = false;
    const db::Value code = open(kWithRowId, 2, search::pgWordSearch, [&] {
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            offered << dialog.ComboBox1->itemText(i);
        rowIdHidden = dialog.DBGrid1->isColumnHidden(0);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "DESCRICAO"); // DefaultField 3
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        dialog.DBGrid1->setCurrentIndex(dialog.DBGrid1->model()->index(4, 1));
        dialog.B_OK->click();
    });
    EXPECT_EQ(offered, QStringList({"CODIGO", "DESCRICAO"}));
    EXPECT_TRUE(rowIdHidden);
    EXPECT_EQ(code.kind(), db::Kind::Int32); // the value with its own type
    EXPECT_EQ(code.toInt32(), 5);
}

TEST_F(SearchDialogSingle, SearchAndTitleSortKeepEachOther)
{
    QStringList sorted, searchedAfterSort, lines;
    open(kWithRowId, 2, search::pgWordSearch, [&] {
        search(QStringLiteral("nha")); // Maiúsculas, "Contendo": four rows
        dialog.DBGrid1->horizontalHeader()->sectionClicked(2);
        sorted = shown(1);
        dialog.RadioIdentico->setChecked(true);
        search(QStringLiteral("Picanha"));
        searchedAfterSort = shown(2);
        lines = dialog.sqlLines();
        dialog.B_Cancela->click();
    });
    EXPECT_EQ(sorted, QStringList({"6", "8", "4", "5"}));
    EXPECT_EQ(searchedAfterSort, QStringList({"Picanha 50%", "Picanha 5_0"}));
    EXPECT_EQ(lines.mid(3),
              QStringList({"/* Clausula WHERE */", "WHERE \"DESCRICAO\" LIKE :PALAVRA",
                           "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\" NULLS LAST"}));
}

TEST_F(SearchDialogSingle, OneRowConfirmsNoRowsGiveNullAndCancelGivesNull)
{
    const db::Value one =
        open(kWithRowId, 3, search::pgWordSearch, [&] { search(QStringLiteral("fraldinha")); });
    EXPECT_EQ(one.toString(), "Fraldinha");

    bool stillOpen = false;
    const db::Value none = open(kWithRowId, 3, search::pgWordSearch, [&] {
        search(QStringLiteral("nada disso"));
        stillOpen = dialog.isVisible();
        EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 0);
        dialog.B_OK->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(none.isNull());

    const db::Value cancelled = open(kWithRowId, 2, search::pgWordSearch,
                                     [&] { QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(cancelled.isNull());
}

TEST_F(SearchDialogSingle, ListOnlyStyleHasNoSearchAndEnterConfirmsTheRow)
{
    bool panelHidden = false, canSearch = true;
    QWidget *focus = nullptr;
    QStringList order;
    const db::Value code = open(
        kWithRowId, 2, search::pgSingle,
        [&] {
            panelHidden = dialog.Panel1->isHidden() && dialog.B_Localiza->isHidden();
            canSearch = dialog.Pesquisar1->isEnabled();
            focus = QApplication::focusWidget();
            order = shown(1);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        },
        QStringLiteral(" DESCRICAO "));
    EXPECT_TRUE(panelHidden);
    EXPECT_FALSE(canSearch);
    EXPECT_EQ(focus, dialog.DBGrid1);
    EXPECT_EQ(order, QStringList({"2", "1", "6", "8", "4", "5", "3", "7"})); // binary, nulls last
    EXPECT_EQ(code.toInt32(), 1);
}

// The column box knows which columns are numbers: compared as typed, a word with letters finds
// nothing and says nothing (Oracle would refuse it with ORA-01722; the embedded database would
// put every number before the word).
TEST_F(SearchDialogSingle, AWordThatIsNoNumberFindsNothingOnANumberColumn)
{
    QList<int> rows;
    open(kWithRowId, 2, search::pgWordSearch, [&] {
        dialog.ComboBox1->setCurrentIndex(0); // CODIGO
        dialog.ComboBox2->setCurrentText(QStringLiteral("<"));
        dialog.RadioIdentico->setChecked(true);
        for (const char *word : {"3", "abc", "3a", "2.5"}) {
            search(QString::fromLatin1(word));
            rows << dialog.DBGrid1->model()->rowCount();
        }
        dialog.B_Cancela->click();
    });
    EXPECT_EQ(rows, QList<int>({2, 0, 0, 2}));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(SearchDialogSingle, ErrorsReachTheCaller)
{
    bool shownAtAll = false;
    EXPECT_THROW(open(QStringLiteral("SELECT nada FROM lugar_nenhum"), 1, search::pgWordSearch,
                      [&] { shownAtAll = true; }),
                 db::Error);
    EXPECT_FALSE(shownAtAll);
    EXPECT_THROW(open(kWithRowId, 4, search::pgWordSearch, [&] { dialog.B_OK->click(); }),
                 errors::ModuleError);
    EXPECT_TRUE(messages.boxes.isEmpty());
}
