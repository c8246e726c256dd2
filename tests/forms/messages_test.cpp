#include "db/error.h"
#include "errors/error.h"
#include "forms/abort.h"
#include "forms/focus.h"
#include "forms/handlers.h"
#include "forms/messages.h"
#include "tests/forms/gui_support.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using testsupport::MessageLog;

TEST(MessageSeam, BoxesAndBeepsReachTheInstalledHandlerUntilItIsRemoved)
{
    {
        MessageLog outer;
        {
            MessageLog log;
            forms::showWarning(QStringLiteral("Data inválida."));
            forms::showError(QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
            forms::showInformation(QStringLiteral("Pronto."));
            forms::beep();
            EXPECT_EQ(log.boxes,
                      QStringList({"warning: Data inválida.",
                                   "error: ATENÇÃO! Produto não localizado. Por favor verifique.",
                                   "information: Pronto."}));
            EXPECT_EQ(log.beeps, 1);
        }
        // The inner handler is gone: the outer one answers again.
        forms::showError(QStringLiteral("x"));
        EXPECT_EQ(outer.boxes, QStringList({"error: x"}));
        EXPECT_EQ(outer.beeps, 0);
    }
}

TEST(MessageSeam, WithoutAHandlerAModalBoxWithOneOkButtonIsShown)
{
    QString shownText;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        buttons = int(box->buttons().size());
        icon = box->icon();
        box->accept();
    });
    forms::showWarning(QStringLiteral("Aviso de teste"));
    EXPECT_EQ(shownText, "Aviso de teste");
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(DefaultErrorHandler, ShowsErrorsSwallowsTheSilentAbortAndReportsTheOutcome)
{
    MessageLog log;
    EXPECT_TRUE(forms::runHandler([] {}));
    EXPECT_FALSE(forms::runHandler([] { throw std::runtime_error("Falha na conexão"); }));
    EXPECT_FALSE(forms::runHandler([] { forms::abortSilently(); }));
    EXPECT_FALSE(forms::runHandler([] { throw 42; }));
    EXPECT_EQ(log.boxes, QStringList({"error: Falha na conexão", "error: Erro desconhecido."}));

    int runs = 0;
    auto slot = forms::guarded([&] {
        ++runs;
        throw std::runtime_error("no slot");
    });
    slot(); // nothing escapes
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.boxes.size(), 3);
}

// The error box speaks the module's language: its own errors in their catalogue text, a
// database error as its category's text with the database's code, anything else unknown.
TEST(DefaultErrorHandler, ShowsEachKindOfErrorInTheCataloguesWords)
{
    struct Case {
        std::function<void()> fail;
        const char *box;
    };
    const Case cases[] = {
        {[] { throw errors::ModuleError(errors::Message::ProductNotFound); },
         "error: ATENÇÃO! Produto não localizado. Por favor verifique."},
        {[] { throw errors::ModuleError(errors::Message::InvalidInteger, {QStringLiteral("12x")}); },
         "error: '12x' não é um número inteiro válido."},
        {[] { throw db::Error(QStringLiteral("ORA-00942: table or view does not exist"), 942); },
         "error: Erro no banco de dados: ORA-00942"},
        {[] { throw 42; }, "error: Erro desconhecido."},
    };
    for (const Case &c : cases) {
        MessageLog log;
        EXPECT_FALSE(forms::runHandler(c.fail));
        EXPECT_EQ(log.boxes, QStringList{QString::fromUtf8(c.box)});
    }
}

// Each box names the catalogue entry a support ticket quotes; the database's own text (the
// client library's English) never reaches the box, whatever the backend.
TEST(DefaultErrorHandler, BoxesNameTheirEntryAndKeepTheDatabasesTextOut)
{
    using errors::Message;
    struct Case {
        std::function<void()> fail;
        Message shown;
        QStringList arguments;
    };
    const QString english = QStringLiteral("the client's English text");
    const Case cases[] = {
        {[] { throw errors::ModuleError(Message::InvalidInteger, {QStringLiteral("12x")}); },
         Message::InvalidInteger,
         {"12x"}},
        {[&] { throw db::Error("ORA-03113: " + english, 3113); },
         Message::DatabaseUnreachable,
         {"ORA-03113"}},
        {[&] { throw db::Error("ORA-12541: " + english, 12541); },
         Message::DatabaseUnreachable,
         {"ORA-12541"}},
        {[&] { throw db::Error("ORA-01017: " + english, 1017); },
         Message::DatabaseLoginRefused,
         {"ORA-01017"}},
        {[&] { throw db::Error("ORA-02291: " + english, 2291); },
         Message::DatabaseConstraint,
         {"ORA-02291"}},
        {[&] { throw db::Error(english, 2067, db::CodeFamily::Sqlite, db::Category::Constraint); },
         Message::DatabaseConstraint,
         {"SQLite 2067"}},
        {[&] { throw db::Error("ORA-00942: " + english, 942); }, Message::DatabaseError, {"ORA-00942"}},
        {[&] { throw db::Error(english); }, Message::DatabaseErrorWithoutCode, {}},
        {[] { throw 42; }, Message::UnknownError, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(errors::number(c.shown));
        const std::optional<forms::ErrorBoxText> box = forms::errorBoxText([&] {
            try {
                c.fail();
            } catch (...) {
                return std::current_exception();
            }
            return std::exception_ptr();
        }());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, errors::text(c.shown, c.arguments));
        EXPECT_EQ(box->reference, errors::reference(c.shown));
        EXPECT_FALSE(box->text.contains(english));
    }
    // A plain error outside the catalogue has no entry to name; the silent abort has no box.
    const auto plain = forms::errorBoxText(std::make_exception_ptr(std::runtime_error("x")));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->reference, QString());
    EXPECT_FALSE(forms::errorBoxText(std::make_exception_ptr(forms::SilentAbort())));
}

TEST(MessageSeam, TheRealErrorBoxShowsTheReferenceUnderTheText)
{
    QString shownText, shownReference;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownReference = box->informativeText();
        box->accept();
    });
    forms::showError(QStringLiteral("Erro de teste"), QStringLiteral("R20-1010"));
    EXPECT_EQ(shownText, "Erro de teste");
    EXPECT_EQ(shownReference, errors::text(errors::Message::ErrorReference, {"R20-1010"}));
}

// An edit and a memo with exit handlers in an active window.
class ExitHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 130);
        first = new QLineEdit(&window);
        first->setGeometry(10, 10, 200, 24);
        second = new QPlainTextEdit(&window);
        second->setGeometry(10, 50, 200, 50);
        forms::onExit(first, [this] {
            log << "first";
            firstExit();
        });
        forms::onExit(second, [this] { log << "second"; });
        ASSERT_TRUE(testsupport::showActive(&window));
        first->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(first->hasFocus());
    }

    MessageLog messages;
    QWidget window;
    QLineEdit *first = nullptr;
    QPlainTextEdit *second = nullptr;
    QStringList log;
    std::function<void()> firstExit = [] {};
};

TEST_F(ExitHandlers, RunWhenTheFocusMovesToAnotherControlOrToNone)
{
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->hasFocus());
    first->clearFocus();
    EXPECT_EQ(log, QStringList({"first", "second", "first"}));
}

TEST_F(ExitHandlers, DoNotRunWhenTheWindowOnlyLosesActivation)
{
    QWidget other;
    other.setGeometry(500, 100, 100, 50);
    ASSERT_TRUE(testsupport::showActive(&other));
    ASSERT_TRUE(testsupport::showActive(&window));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ExitHandlers, AFailureIsShownAndKeepsTheFocusWithoutLeavingTheNextControl)
{
    firstExit = [] { throw std::runtime_error("Valor inválido"); };
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(messages.boxes, QStringList({"error: Valor inválido"}));
    EXPECT_EQ(log, QStringList({"first"})); // the second edit was never left

    firstExit = [] { forms::abortSilently(); };
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(messages.boxes.size(), 1);

    firstExit = [] {};
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(ExitHandlers, KeyDownHandlersSeeKeysFirstAndMayConsumeThem)
{
    QStringList keys;
    forms::onKeyDown(first, [&](QKeyEvent *event) {
        keys << QKeySequence(event->key()).toString();
        return event->key() == Qt::Key_F3;
    });
    QTest::keyClick(first, Qt::Key_F3);
    QTest::keyClicks(first, "ab");
    EXPECT_EQ(keys, QStringList({"F3", "A", "B"}));
    EXPECT_EQ(first->text(), "ab");
}
