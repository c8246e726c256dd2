// The save dialog of Salvar PDF and Exportar Excel opens with its texts whole: every column's
// title and cells, the sidebar's places, and the dialog within its screen.

#include "preview/save_dialog.h"

#include "forms/qt_translation.h"
#include "tests/forms/gui_support.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The width a cell's text takes in `view`, with the style's margins round it.
int textWidth(const QAbstractItemView &view, const QString &text)
{
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

} // namespace

TEST(SaveDialog, OpensWithItsColumnsAndPlacesWhole)
{
    forms::QtTranslation translation; // in Portuguese where Qt's catalogue is installed
    translation.install();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Relatórios")));
    QFile saved(folder.filePath(QStringLiteral("R20_2026-12-01_2026-12-01.pdf")));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(QByteArray(28200, 'x')); // "27,54 KiB"
    saved.close();

    QFileDialog dialog(nullptr, QStringLiteral("Salvar PDF"),
                       folder.filePath(QStringLiteral("R20_2026-12-17_2026-12-17.pdf")),
                       QStringLiteral("PDF (*.pdf)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    preview::fitToTextsWhenShown(dialog);
    // The sidebar as narrow as Qt opens it on a desktop (offscreen it starts wider).
    testsupport::child<QSplitter>(dialog, "splitter")->setSizes({70, 528});
    ASSERT_TRUE(testsupport::showActive(&dialog));
    auto *tree = testsupport::child<QTreeView>(dialog, "treeView");
    QAbstractItemModel *files = tree->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(tree->rootIndex()) == 2; }));

    const QHeaderView *titles = tree->header();
    const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
    for (int column = 0; column < 4; ++column) {
        const QString title = files->headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(titles->sectionSize(column), titles->fontMetrics().horizontalAdvance(title));
        for (int row = 0; row < 2; ++row) {
            const QString text = files->index(row, column, tree->rootIndex()).data().toString();
            EXPECT_GE(titles->sectionSize(column), textWidth(*tree, text) + (column == 0 ? icon : 0))
                << text.toStdString();
        }
    }
    int columns = 0;
    for (int column = 0; column < 4; ++column)
        columns += titles->sectionSize(column);
    EXPECT_LE(columns, tree->viewport()->width());

    auto *places = testsupport::child<QListView>(dialog, "sidebar");
    for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        EXPECT_GE(places->viewport()->width(), places->sizeHintForIndex(place).width())
            << place.data().toString().toStdString();
    }
    EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
}
