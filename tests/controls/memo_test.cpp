// The memo shows the focus as the single-line boxes do.

#include "controls/memo.h"
#include "tests/forms/gui_support.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

QColor topEdge(QWidget *box)
{
    return box->grab().toImage().pixelColor(box->width() / 2, 0);
}

} // namespace

TEST(Memo, FocusedItWearsTheEditBoxesFocusFrame)
{
    QWidget window;
    auto *memo = new controls::TMemo(&window);
    memo->setGeometry(10, 10, 81, 55);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(10, 80, 81, 21);
    ASSERT_TRUE(testsupport::showActive(&window));
    edit->setFocus();
    const QColor focusedEdit = topEdge(edit);
    const QColor unfocusedMemo = topEdge(memo);
    memo->setFocus();
    EXPECT_EQ(topEdge(memo), focusedEdit);
    EXPECT_NE(topEdge(memo), unfocusedMemo);
}
