// The date box typed as a masked entry: digits after Tab, after selecting all, from the start.

#include "controls/date_edit.h"
#include "tests/forms/gui_support.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(DateEdit, DigitsTypeTheWholeDateWhereverTheUserStarts)
{
    struct Case {
        const char *name;
        std::function<void(controls::TDateEdit &)> before;
    };
    const Case cases[] = {
        {"focus", [](controls::TDateEdit &) {}},
        {"select all",
         [](controls::TDateEdit &e) { QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier); }},
        {"home", [](controls::TDateEdit &e) { QTest::keyClick(&e, Qt::Key_Home); }},
    };
    for (const Case &c : cases) {
        QWidget window;
        auto *edit = new controls::TDateEdit(&window);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setDate(QDate(2026, 12, 15));
        ASSERT_TRUE(testsupport::showActive(&window));
        edit->setFocus();
        c.before(*edit);
        QTest::keyClicks(edit, QStringLiteral("15112026"));
        EXPECT_EQ(edit->date(), QDate(2026, 11, 15)) << c.name;
    }
}

TEST(DateEdit, TabLeavesTheBoxInsteadOfWalkingItsParts)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new controls::TDateEdit;
    auto *next = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(next);
    ASSERT_TRUE(testsupport::showActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus());
}
