#include "controls/num_edit.h"
#include "forms/abort.h"
#include "forms/focus.h"
#include "forms/print_form7.h"
#include "tests/forms/gui_support.h"

#include <QClipboard>
#include <QImage>
#include <QLocale>
#include <QRandomGenerator>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using controls::TAlignment;
using controls::TNumEdit;
using testsupport::typeKeys;

namespace {

// Runs with a default locale and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

const QLocale brazil(QLocale::Portuguese, QLocale::Brazil); // "," decimals, "." thousands
const QLocale usa(QLocale::English, QLocale::UnitedStates); // "." decimals, "," thousands

// Tables are written for "," as the decimal separator and "." as the other one; under a
// locale with "." the two swap.
QString forLocale(QString text, const QLocale &locale)
{
    if (locale.decimalPoint() == u",")
        return text;
    for (QChar &c : text)
        c = c == u',' ? QChar(u'.') : c == u'.' ? QChar(u',') : c;
    return text;
}

// A window with a numeric edit and a plain edit to move the focus to.
class NumEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 320, 120);
        edit = new TNumEdit(&window);
        edit->setGeometry(10, 10, 200, 24);
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 200, 24);
        forms::onExit(other, [this] { ++otherExits; });
        edit->OnEnter = [this] { ++enters; };
        edit->OnExit = [this] { ++exits; };
        ASSERT_TRUE(testsupport::showActive(&window));
    }

    // Focuses the box and sets its text: caret -1 leaves it at the end, -2 selects all.
    void start(const QString &text, int caret)
    {
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus());
        edit->setText(text);
        if (caret == -2)
            edit->selectAll();
        else if (caret >= 0)
            edit->setCursorPosition(caret);
    }

    testsupport::MessageLog messages;
    QWidget window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    int enters = 0, exits = 0, otherExits = 0;
};

class NumEditKeys : public NumEditWindow, public ::testing::WithParamInterface<QLocale> {};

} // namespace

TEST(TextToValue, ReadsDigitsAndTheFirstSeparatorOnly)
{
    struct Row {
        const char *text;
        double value;
    };
    const Row rows[] = {
        {"", 0},      {",5", 0.5},        {"1.234,56", 1234.56},
        {"-12", -12}, {"1-2", 12},        {"--1", -1},
        {"-", 0},     {"1,2,3", 1.23},    {"abc", 0},
        {" -5", 5},   {"12,", 12},        {"-0,5", -0.5},
        {"007", 7},   {"R$ 1.000", 1000},
    };
    for (const QLocale &locale : {brazil, usa}) {
        LocaleScope scope(locale);
        for (const Row &row : rows) {
            SCOPED_TRACE(qPrintable(locale.name() + " " + row.text));
            EXPECT_DOUBLE_EQ(TNumEdit::TextToValue(forLocale(QString::fromUtf8(row.text), locale)),
                             row.value);
        }
    }
}

TEST(TextToValue, ANumberTooLargeForADoubleIsAClearError)
{
    LocaleScope scope(brazil);
    try {
        TNumEdit::TextToValue(QString(400, u'9'));
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith("não é um número válido."));
    }
    EXPECT_EQ(TNumEdit::TextToValue(",000" + QString(400, u'0') + "1"), 0); // underflow is 0
}

TEST(Formatting, FixedAndNumberNotationRoundToDecimals)
{
    struct Row {
        double value;
        int decimals;
        const char *fixed;
        const char *number;
    };
    const Row rows[] = {
        {1234.567, 2, "1234,57", "1.234,57"},
        {0, 2, "0,00", "0,00"},
        {0, 0, "0", "0"},
        {-1234.5, 2, "-1234,50", "-1.234,50"},
        {1e6, 0, "1000000", "1.000.000"},
        {-0.001, 2, "0,00", "0,00"},
        {1.5, 3, "1,500", "1,500"},
        {1e20, 0, "100000000000000000000", "100.000.000.000.000.000.000"},
    };
    for (const QLocale &locale : {brazil, usa}) {
        LocaleScope scope(locale);
        for (const Row &row : rows) {
            SCOPED_TRACE(qPrintable(locale.name() + " " + row.fixed));
            EXPECT_EQ(TNumEdit::FormatFixed(row.value, row.decimals), forLocale(row.fixed, locale));
            EXPECT_EQ(TNumEdit::FormatNumber(row.value, row.decimals), forLocale(row.number, locale));
            // What is written reads back as the rounded value.
            EXPECT_DOUBLE_EQ(TNumEdit::TextToValue(TNumEdit::FormatFixed(row.value, row.decimals)),
                             std::round(row.value * std::pow(10, row.decimals)) /
                                 std::pow(10, row.decimals));
        }
    }
}

TEST_P(NumEditKeys, TypedKeysFollowTheNumberRules)
{
    LocaleScope scope(GetParam());
    struct Row {
        const char *name;
        int decimals;
        const char *start;
        int caret; // -1 end, -2 all selected
        const char *keys;
        const char *text;
        int caretAfter;
        double value;
        int beeps;
    };
    const Row rows[] = {
        {"digits and separator", 2, "", -1, "1,5", "1,5", 3, 1.5, 0},
        {"the other separator types the locale's", 2, "", -1, "1.5", "1,5", 3, 1.5, 0},
        {"separator refused without decimals", 0, "12", -1, ",.", "12", 2, 12, 2},
        {"letters and blanks refused", 2, "12", -1, "a x", "12", 2, 12, 3},
        {"Ctrl+Z and Ctrl+A refused", 2, "", -1, "12[CtrlZ][CtrlA]", "12", 2, 12, 2},
        {"Escape and Enter refused outside a form", 2, "1", -1, "[Esc][Enter]", "1", 1, 1, 2},
        {"a second separator moves past the first", 2, "1,5", 0, ",", "1,5", 2, 1.5, 0},
        {"a separator cuts what exceeds the decimals", 2, "12345", 1, ",", "1,23", 2, 1.23, 0},
        {"a separator replaces a whole selection", 2, "12345", -2, ",", ",", 1, 0, 0},
        {"minus negates, caret before the same digit", 2, "12", 1, "-", "-12", 2, -12, 0},
        {"minus again makes it positive", 2, "-12", 2, "-", "12", 1, 12, 0},
        {"minus on zero changes nothing", 2, "0", -1, "-", "0", 1, 0, 0},
        {"minus into an empty box is typed", 2, "", -1, "-", "-", 1, 0, 0},
        {"digits after a typed minus", 2, "", -1, "-5", "-5", 2, -5, 0},
        {"minus replaces a whole selection", 2, "12", -2, "-", "-", 1, 0, 0},
        {"nothing in front of the minus sign", 2, "-12", 0, "5[BS],[CtrlV]", "-12", 0, -12, 4},
        {"minus in front of the minus sign", 2, "-12", 0, "-", "12", 0, 12, 0},
        {"full decimals: a digit inside pushes out the last", 2, "1,25", 2, "9", "1,92", 3, 1.92, 0},
        {"full decimals: a digit at the end beeps", 2, "1,25", -1, "9", "1,25", 4, 1.25, 1},
        {"full decimals: backspace deletes one", 2, "1,25", 3, "[BS]", "1,5", 2, 1.5, 0},
        {"decimals stop at the limit", 3, "1,2", -1, "345", "1,234", 5, 1.234, 1},
        {"a digit replaces a whole selection", 2, "123", -2, "7", "7", 1, 7, 0},
        {"keys that type nothing reach the box", 2, "123", -1, "[Home][Del][End][Left]4", "243", 2, 243,
         0},
        {"Ctrl+X cuts a selection", 2, "123", -1, "[ShiftLeft][CtrlX]", "12", 2, 12, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        edit->setDecimals(std::uint8_t(row.decimals));
        start(forLocale(row.start, GetParam()), row.caret);
        messages.beeps = 0;
        typeKeys(edit, forLocale(row.keys, GetParam()));
        EXPECT_EQ(edit->text(), forLocale(row.text, GetParam()));
        EXPECT_EQ(edit->cursorPosition(), row.caretAfter);
        EXPECT_DOUBLE_EQ(edit->Value(), row.value);
        EXPECT_EQ(messages.beeps, row.beeps);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumEditKeys, ::testing::Values(brazil, usa),
                         [](const auto &p) { return p.param.name().toStdString(); });

TEST_F(NumEditWindow, OnKeyPressMayChangeOrDropTheKeyFirst)
{
    LocaleScope scope(brazil);
    edit->OnKeyPress = [](QChar &key) {
        if (key == u'x')
            key = u'5';
        else if (key == u'9')
            key = QChar();
    };
    start("", -1);
    typeKeys(edit, "1x9");
    EXPECT_EQ(edit->text(), "15");
    EXPECT_EQ(messages.beeps, 0);
}

TEST_F(NumEditWindow, PasteIsAllowedButNotBeyondTheWidthOfTheBox)
{
    LocaleScope scope(brazil);
    QGuiApplication::clipboard()->setText("7");
    start("12", -1);
    typeKeys(edit, "[CtrlV]");
    EXPECT_EQ(edit->text(), "127");

    QGuiApplication::clipboard()->setText(QString(200, u'1'));
    typeKeys(edit, "[CtrlV]");
    EXPECT_EQ(edit->text(), "127");

    edit->setFixedWidth(60);
    start("", -1);
    typeKeys(edit, QString(40, u'9'));
    EXPECT_GT(edit->text().size(), 3);
    EXPECT_LT(edit->text().size(), 40);
    EXPECT_LT(edit->fontMetrics().horizontalAdvance(edit->text()), 60);
    typeKeys(edit, "[BS]"); // shortening always works
    EXPECT_EQ(edit->text(), QString(edit->text().size(), u'9'));
}

TEST_F(NumEditWindow, RandomKeysKeepTheTextANumberOfTheRightShape)
{
    LocaleScope scope(brazil);
    const char *keys[] = {"0",     "1",           "5",       "9",      ",",       ".",
                          "-",     "[BS]",        "[Del]",   "[Left]", "[Right]", "[Home]",
                          "[End]", "[ShiftLeft]", "[CtrlA]", "a"};
    QRandomGenerator random(20250224);
    for (int decimals : {0, 2, 3}) {
        edit->setDecimals(std::uint8_t(decimals));
        start("", -1);
        for (int step = 0; step < 600; ++step) {
            if (random.bounded(40) == 0)
                edit->selectAll();
            typeKeys(edit, QString::fromLatin1(keys[random.bounded(int(std::size(keys)))]));
            const QString text = edit->text();
            SCOPED_TRACE(qPrintable(QString("decimals %1, text '%2'").arg(decimals).arg(text)));
            const qsizetype separator = text.indexOf(u',');
            ASSERT_EQ(text.count(u','), separator < 0 ? 0 : 1);
            if (separator >= 0) {
                ASSERT_LE(text.size() - separator - 1, decimals);
            }
            // A "-" may stand after digits ("-", Home, "5" gives "5-"): it is then ignored.
            ASSERT_EQ(edit->Value() < 0, text.startsWith(u'-') && edit->Value() != 0);
            ASSERT_TRUE(std::isfinite(edit->Value()));
        }
    }
}

TEST_F(NumEditWindow, EnteringRewritesInFixedNotationAndSelectsAll)
{
    LocaleScope scope(brazil);
    start("", -1);
    typeKeys(edit, "1,5");
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(edit->text(), "1,5"); // not reformatted on leaving
    EXPECT_EQ(edit->paintedText(), "1,50");
    EXPECT_DOUBLE_EQ(edit->Value(), 1.5);

    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "1,50");
    EXPECT_EQ(edit->selectedText(), "1,50");
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditWindow, TheFirstClickSelectsAllAndTheNextOnePlacesTheCaret)
{
    LocaleScope scope(brazil);
    edit->setValue(1234.5);
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234,50");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumEditWindow, SwitchingWindowsNeitherLeavesNorEntersTheBox)
{
    start("", -1);
    ASSERT_EQ(enters, 1);
    QWidget elsewhere;
    elsewhere.setGeometry(500, 100, 100, 50);
    ASSERT_TRUE(testsupport::showActive(&elsewhere));
    ASSERT_TRUE(testsupport::showActive(&window));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}

TEST(NumEditFirstFocus, AWindowOpeningOnTheBoxEntersIt)
{
    QWidget window;
    auto *edit = new TNumEdit(&window);
    int enters = 0;
    edit->OnEnter = [&] { ++enters; };
    ASSERT_TRUE(testsupport::showActive(&window));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 1);
}

TEST_F(NumEditWindow, LeavingChecksTheRange)
{
    LocaleScope scope(brazil);
    struct Row {
        double min, max;
        const char *typed;
        bool passes;
    };
    const Row rows[] = {
        {0, 0, "-7", true},    {1, 10, "5", true},  {1, 10, "10", true},  {1, 10, "11", false},
        {1, 10, "0,5", false}, {1, 0, "5", false},  {1, 0, "0", false},   {1, 0, "1", false},
        {-5, 0, "-3", true},   {-5, 0, "3", false}, {0, 10, "-1", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(QString("[%1, %2] %3").arg(row.min).arg(row.max).arg(row.typed).toStdString());
        edit->setMinValue(row.min);
        edit->setMaxValue(row.max);
        start("", -1);
        typeKeys(edit, row.typed);
        messages.beeps = exits = otherExits = 0;
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(other->hasFocus(), row.passes);
        EXPECT_EQ(edit->hasFocus(), !row.passes);
        EXPECT_EQ(exits, row.passes ? 1 : 0);
        EXPECT_EQ(messages.beeps, row.passes ? 0 : 1);
        if (!row.passes) {
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        EXPECT_EQ(edit->text(), row.typed);
        EXPECT_EQ(otherExits, 0);
    }
}

TEST_F(NumEditWindow, OutOfRangeCallsOnOutOfRangeInsteadOfBeepingAlsoOnAClickElsewhere)
{
    TNumEdit *reported = nullptr;
    edit->OnOutOfRange = [&](TNumEdit *sender) { reported = sender; };
    edit->setMinValue(1);
    start("", -1);
    typeKeys(edit, "7");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(reported, edit);
    EXPECT_EQ(messages.beeps, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(exits, 0);
}

TEST_F(NumEditWindow, AFailingOnExitIsShownAndKeepsTheFocus)
{
    edit->OnExit = [] { throw std::runtime_error("Produto não localizado"); };
    start("5", -1);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(messages.boxes, QStringList({"error: Produto não localizado"}));
    EXPECT_EQ(edit->text(), "5");
    EXPECT_EQ(otherExits, 0);
}

TEST_F(NumEditWindow, PropertiesRewriteTheTextAndKeepItSelectedWhileFocused)
{
    LocaleScope scope(brazil);
    EXPECT_EQ(edit->Decimals(), 2);
    EXPECT_EQ(edit->Alignment(), TAlignment::taRightJustify);
    EXPECT_TRUE(edit->ShowSeparator());
    EXPECT_EQ(edit->Value(), 0); // an empty box

    edit->setValue(1234.567);
    EXPECT_EQ(edit->text(), "1234,57");
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1234,570");
    start("1,5", -1);
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "2");
    EXPECT_EQ(edit->selectedText(), "2");
    edit->setCursorPosition(0);
    edit->setAlignment(TAlignment::taCenter);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(edit->selectedText(), "2");
}

namespace {

// The columns of the box's inside that hold text pixels, and the darkest text pixel.
struct Ink {
    int left = -1, right = -1, darkest = 255;
};

Ink inkOf(const QImage &image)
{
    const QRgb background = image.pixel(image.width() / 2, 4);
    Ink ink;
    for (int x = 4; x < image.width() - 4; ++x) {
        for (int y = 4; y < image.height() - 4; ++y) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == background)
                continue;
            ink.left = ink.left < 0 ? x : ink.left;
            ink.right = x;
            ink.darkest = std::min(ink.darkest, qGray(pixel));
        }
    }
    return ink;
}

} // namespace

TEST_F(NumEditWindow, UnfocusedItPaintsTheFormattedValueAligned)
{
    LocaleScope scope(brazil);
    edit->setText("1234,567");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), "1234,57");
    edit->setShowSeparator(true);
    EXPECT_EQ(edit->paintedText(), "1.234,57");
    edit->setText("");
    EXPECT_EQ(edit->paintedText(), "0,00");
    edit->setDecimals(0);
    EXPECT_EQ(edit->paintedText(), "0");
    edit->setText(QString(400, u'9'));
    EXPECT_EQ(edit->paintedText(), edit->text()); // unreadable: shown as it is
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), QString(400, u'9'));

    edit->setDecimals(2);
    edit->setValue(1234.5);
    other->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(edit->hasFocus());
    const int textWidth = edit->fontMetrics().horizontalAdvance("1.234,50");
    const int width = edit->width();
    struct Row {
        TAlignment alignment;
        const char *name;
    };
    for (const Row row :
         {Row{TAlignment::taLeftJustify, "left"}, Row{TAlignment::taRightJustify, "right"},
          Row{TAlignment::taCenter, "centre"}}) {
        SCOPED_TRACE(row.name);
        edit->setAlignment(row.alignment);
        const Ink ink = inkOf(edit->grab().toImage());
        ASSERT_GE(ink.left, 0);
        EXPECT_NEAR(ink.right - ink.left, textWidth, 4); // the separators are drawn
        if (row.alignment == TAlignment::taLeftJustify) {
            EXPECT_LT(ink.left, 10);
        } else if (row.alignment == TAlignment::taRightJustify) {
            EXPECT_GT(ink.right, width - 10);
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, width / 2.0, 3);
        }
    }

    const int enabledInk = inkOf(edit->grab().toImage()).darkest;
    edit->setEnabled(false);
    const Ink disabled = inkOf(edit->grab().toImage());
    EXPECT_GE(disabled.left, 0);
    EXPECT_GT(disabled.darkest, enabledInk + 40); // grey text
}

TEST_F(NumEditWindow, FocusedItPaintsTheRawText)
{
    LocaleScope scope(brazil);
    edit->setAlignment(TAlignment::taLeftJustify);
    start("1,5", -1);
    const Ink focused = inkOf(edit->grab().toImage());
    other->setFocus(Qt::TabFocusReason);
    const Ink unfocused = inkOf(edit->grab().toImage()); // "1,50"
    EXPECT_LT(focused.right - focused.left, unfocused.right - unfocused.left);
}

namespace {

class ProductWindow : public forms::TCF_Print_Form7 {
public:
    ProductWindow()
    {
        edtProduto = new TNumEdit(this);
        edtProduto->setGeometry(128, 61, 81, 21);
        edtProduto->setDecimals(0);
        next = new QLineEdit(this);
        next->setGeometry(128, 90, 81, 21);
    }
    TNumEdit *edtProduto;
    QLineEdit *next;
    QStringList log;
    using TCF_Print_Form7::B_Visualiza;

protected:
    void B_VisualizaClick(QObject *) override { log << "visualiza " + edtProduto->text(); }
};

} // namespace

TEST(NumEditOnAReportWindow, AToolbarCommandLeavesTheBoxFirstAndRunsDespiteItsError)
{
    testsupport::MessageLog messages;
    ProductWindow form;
    form.edtProduto->OnExit = [&form] {
        form.log << "lookup " + form.edtProduto->text();
        forms::showError(QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
        forms::abortSilently();
    };
    ASSERT_TRUE(testsupport::showActive(&form));
    form.edtProduto->setFocus(Qt::TabFocusReason);
    typeKeys(form.edtProduto, "123");
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form.log, QStringList({"lookup 123", "visualiza 123"}));
    EXPECT_EQ(messages.boxes,
              QStringList({"error: ATENÇÃO! Produto não localizado. Por favor verifique."}));
    EXPECT_TRUE(form.edtProduto->hasFocus());

    // Enter on the form moves on, and the box never sees character 13 (which it would refuse).
    form.edtProduto->OnExit = [] {};
    QTest::keyClick(form.edtProduto, Qt::Key_Return);
    EXPECT_TRUE(form.next->hasFocus());
    EXPECT_EQ(messages.beeps, 0);
}
