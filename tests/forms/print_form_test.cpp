#include "forms/abort.h"
#include "forms/focus.h"
#include "forms/print_form7.h"
#include "tests/forms/gui_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A report window that records its commands; `onVisualiza` lets a test act inside one.
class ReportWindow : public forms::TCF_Print_Form7 {
public:
    ReportWindow()
    {
        field = new QLineEdit(this);
        field->setGeometry(128, 61, 81, 21);
        forms::onExit(field, [this] {
            log << "exit";
            fieldExit();
        });
    }

    QLineEdit *field;
    QStringList log;
    std::function<void()> fieldExit = [] {};
    std::function<void()> onVisualiza = [] {};
    using TCF_Print_Form7::B_Imprime;
    using TCF_Print_Form7::B_Sair;
    using TCF_Print_Form7::B_Visualiza;
    using TCF_Print_Form7::BotaoClicado;
    using TCF_Print_Form7::EventoImprimeFilho;

protected:
    void B_VisualizaClick(QObject *sender) override
    {
        log << (sender == B_Visualiza ? "visualiza" : "visualiza from another sender");
        onVisualiza();
    }
    void B_ImprimeClick(QObject *sender) override
    {
        log << (sender == B_Imprime ? "imprime" : "imprime from another sender");
    }
};

class PrintForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::showActive(&form));
        form.field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(form.field->hasFocus());
    }

    testsupport::MessageLog messages;
    ReportWindow form;
};

} // namespace

TEST_F(PrintForm, ToolbarCommandsHaveTheirCaptionsTooltipsAndPlaces)
{
    struct Row {
        QToolButton *button;
        const char *caption;
        const char *toolTip;
        int left;
    };
    const Row rows[] = {
        {form.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", 5},
        {form.B_Imprime, "&Imprime", "Imprimir o relatório", 70},
        {form.B_Sair, "&Sair", "Fechar a janela", 143},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.button->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(row.button->toolTip(), QString::fromUtf8(row.toolTip));
        EXPECT_EQ(row.button->geometry(), QRect(row.left, 0, 65, 26));
        EXPECT_EQ(row.button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    EXPECT_EQ(form.size(), QSize(481, 199));
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QStringList menu;
    for (QAction *action : testsupport::child<QMenu>(form, "Print_PopupMenu")->actions())
        menu << (action->isSeparator() ? "-" : action->text() + " " + action->shortcut().toString());
    EXPECT_EQ(menu, QStringList({"&Visualiza Ctrl+I", "&Imprime Ctrl+P", "-", "&Sair Ctrl+F4"}));
}

TEST_F(PrintForm, AcceleratorsAndMenuShortcutsRunTheCommands)
{
    QTest::keyClick(form.field, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(form.field, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza", "imprime"}));
    form.log.clear();

    // Alt+letter clicks with the button's short press animation.
    form.field->setFocus();
    QTest::keyClick(form.field, Qt::Key_V, Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.log.size() == 3; }));
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza", "imprime"}));

    QTest::keyClick(&form, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintForm, TheFieldIsLeftFirstAndItsErrorDoesNotStopTheCommand)
{
    form.fieldExit = [this] {
        forms::showError(QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
        forms::abortSilently();
    };
    form.onVisualiza = [this] {
        form.log << "boxes so far: " + QString::number(messages.boxes.size());
    };
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza", "boxes so far: 1"}));
    EXPECT_TRUE(form.field->hasFocus()); // the failed exit kept the focus

    form.log.clear();
    form.fieldExit = [] { throw std::runtime_error("Data inválida"); };
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form.log, QStringList({"exit", "imprime"}));
    EXPECT_EQ(messages.boxes.last(), "error: Data inválida");

    form.log.clear();
    form.fieldExit = [] {};
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza", "boxes so far: 2"}));
    EXPECT_EQ(QApplication::focusWidget(), nullptr); // the window is left with no active control
}

TEST_F(PrintForm, AClickWhileACommandRunsIsRefusedSilently)
{
    form.onVisualiza = [this] {
        EXPECT_TRUE(form.commandRunning());
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
        EXPECT_THROW(form.ExecutaImprimeFilho(form.B_Imprime), forms::SilentAbort);
    };
    form.B_Visualiza->click();
    EXPECT_EQ(form.log, QStringList({"exit", "visualiza"}));
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_FALSE(form.commandRunning());
}

TEST_F(PrintForm, AfterACommandFailsTheErrorIsShownAndTheNextClickRuns)
{
    int calls = 0;
    form.onVisualiza = [&] {
        if (++calls == 1)
            throw std::runtime_error("ORA-00942: table or view does not exist");
    };
    form.B_Visualiza->click();
    EXPECT_EQ(messages.boxes, QStringList({"error: ORA-00942: table or view does not exist"}));
    EXPECT_FALSE(form.commandRunning());
    EXPECT_TRUE(form.isVisible());
    form.B_Visualiza->click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(messages.boxes.size(), 1);
}

TEST_F(PrintForm, ADerivedWindowMayBindBothCommandsToOneHandler)
{
    form.EventoImprimeFilho = [this](QObject *sender) {
        form.log << (sender == form.B_Imprime ? "one handler, sender B_Imprime" : "wrong sender");
    };
    form.B_Imprime->click();
    EXPECT_EQ(form.log, QStringList({"exit", "one handler, sender B_Imprime"}));
}

TEST(PrintFormModal, SairEndsTheModalLoop)
{
    forms::TCF_Print_Form7 form;
    QTimer::singleShot(0, &form, [&form] { testsupport::child<QToolButton>(form, "B_Sair")->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(PrintFormLifetime, DestroyingTheWindowDoesNotRunTheFocusedFieldsExitHandler)
{
    bool exitRan = false;
    auto *form = new ReportWindow;
    form->fieldExit = [&exitRan] { exitRan = true; };
    ASSERT_TRUE(testsupport::showActive(form));
    form->field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->field->hasFocus());
    delete form; // the handler would see a half-destroyed window
    EXPECT_FALSE(exitRan);
}
