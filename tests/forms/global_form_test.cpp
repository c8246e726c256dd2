#include "forms/global_form7.h"
#include "tests/forms/gui_support.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

// A base window with four controls in tab order: edit, check box, memo, edit.
class BaseForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = new QLineEdit(&form);
        name->setGeometry(128, 61, 200, 21);
        check = new QCheckBox(QStringLiteral("Traseiro"), &form);
        check->setGeometry(128, 90, 100, 17);
        check->setChecked(true);
        memo = new QPlainTextEdit(&form);
        memo->setGeometry(128, 120, 81, 55);
        last = new QLineEdit(&form);
        last->setGeometry(128, 190, 81, 21);
        ASSERT_TRUE(testsupport::showActive(&form));
    }

    forms::TCF_Global_Form7 form;
    QLineEdit *name = nullptr;
    QCheckBox *check = nullptr;
    QPlainTextEdit *memo = nullptr;
    QLineEdit *last = nullptr;
};

TEST_F(BaseForm, EnterMovesToTheNextControlWrapsAroundAndNeverReachesTheControl)
{
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(check->hasFocus());
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_TRUE(check->isChecked());
    QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "");
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_TRUE(name->hasFocus());
}

TEST_F(BaseForm, OtherKeysBehaveAsTheFocusedControlDefines)
{
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, "123");
    EXPECT_EQ(memo->toPlainText(), "123");
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_FALSE(check->isChecked());
    QTest::keyClick(check, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()); // no cancel button: Escape does not close
}

TEST_F(BaseForm, LooksLikeTheReportWindows)
{
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.size(), QSize(615, 335));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(QFontInfo(form.font()).family(), "Liberation Sans");
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(testsupport::child<QFrame>(form, "Panel_ToolBar")->geometry(), QRect(0, 0, 615, 37));
    EXPECT_EQ(testsupport::child<QFrame>(form, "Panel_ToolBar")->grab().toImage().pixelColor(300, 10),
              QColor(Qt::white));
    EXPECT_EQ(testsupport::child<QFrame>(form, "Bevel_Panel")->geometry().bottom(), 36);

    form.setFixedSize(507, 402); // a derived window's size: the strip follows
    EXPECT_EQ(testsupport::child<QFrame>(form, "Panel_ToolBar")->width(), 507);
}
