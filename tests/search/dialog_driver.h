#pragma once
// Acting on a modal dialog while it runs, and reading its grid.

#include <QAbstractItemModel>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {

// The texts of one column of a grid's model, in the order it shows them.
inline QStringList columnTexts(const QAbstractItemModel &model, int column)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, column).data().toString();
    return out;
}

// Runs `open` (which shows the dialog modally) and, once the dialog shows, `steps`. A dialog
// that the steps leave open is cancelled and reported in `leftOpen`, so a test never hangs.
template <class Open, class Steps>
auto whileShown(QDialog &dialog, Steps steps, Open open, bool *leftOpen = nullptr)
{
    QTimer timer; // gone with this call, so it never acts on a later showing
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&dialog, steps, leftOpen] {
        if (!dialog.isVisible())
            return;
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            ADD_FAILURE() << "the dialog did not become active";
        steps();
        if (leftOpen)
            *leftOpen = dialog.isVisible();
        if (dialog.isVisible())
            dialog.reject();
    });
    timer.start(0);
    return open();
}

} // namespace testsupport
