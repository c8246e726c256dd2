#include "preview/save_dialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace preview {

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

// The widest text of each column, as the dialog's model writes it: the locale's sizes and
// short dates, the types of folders and of the files the filter shows, the suggested name.
QStringList widestTexts(const QFileDialog &dialog, Column column)
{
    const QLocale locale = QLocale::system();
    switch (column) {
    case NameColumn: {
        const auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        return {name ? name->text() : QString()};
    }
    case SizeColumn: return {locale.formattedDataSize(1023 * 1024 + 1013)}; // the longest: 1023,99 KiB
    case TypeColumn: {
        QStringList types{
            QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms")};
        const QMimeDatabase mimes;
        static const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
        for (const auto &suffix : pattern.globalMatch(dialog.selectedNameFilter()))
            types << mimes
                         .mimeTypeForFile(QStringLiteral("R20") + suffix.captured(1),
                                          QMimeDatabase::MatchExtension)
                         .comment();
        return types;
    }
    case DateColumn: // a day and a month of two digits
        return {locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
    case ColumnCount: break;
    }
    return {};
}

// The width column `column` of `tree` needs: its title's, and its widest text's with the
// style's margins (and the icon, in the name column).
int columnWidth(const QFileDialog &dialog, const QTreeView &tree, Column column)
{
    const int margin =
        2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
    int text = 0;
    for (const QString &shown : widestTexts(dialog, column))
        text = std::max(text, tree.fontMetrics().horizontalAdvance(shown));
    if (column == NameColumn) {
        const int icon = tree.iconSize().isValid()
                             ? tree.iconSize().width()
                             : tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
        text += icon + margin;
    }
    const int air = 4; // so that the text does not touch the next column's
    return std::max(tree.header()->sectionSizeHint(column), text + margin + air);
}

void fitToTexts(QFileDialog &dialog)
{
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *sidebar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!tree || !sidebar || !splitter || splitter->count() != 2)
        return; // the desktop's dialog
    int columns = 0;
    for (int column = NameColumn; column < ColumnCount; ++column) {
        const int width =
            std::max(tree->header()->sectionSize(column), columnWidth(dialog, *tree, Column(column)));
        tree->header()->resizeSection(column, width);
        columns += width;
    }
    const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    QList<int> sizes = splitter->sizes();
    const int sidebarWider =
        std::max(0, sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() + 4 - sizes[0]);
    const int treeWider = std::max(0, columns + scrollBar - tree->viewport()->width());
    int width = dialog.width() + sidebarWider + treeWider;
    if (const QScreen *screen = dialog.screen()) {
        const int frame = dialog.frameGeometry().width() - dialog.width();
        width = std::min(width, screen->availableGeometry().width() - frame);
    }
    sizes[0] += sidebarWider;
    sizes[1] += width - dialog.width() - sidebarWider;
    dialog.resize(width, dialog.height());
    splitter->setSizes(sizes);
}

// Fits the dialog once, as it shows: only then are its parts laid out.
class FitWhenShown : public QObject {
public:
    explicit FitWhenShown(QFileDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            fitToTexts(*static_cast<QFileDialog *>(watched));
        }
        return false;
    }
};

} // namespace

void fitToTextsWhenShown(QFileDialog &dialog)
{
    new FitWhenShown(&dialog);
}

QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &suggestedPath,
                       const QString &filter)
{
    QFileDialog dialog(parent, caption, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    fitToTextsWhenShown(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace preview
