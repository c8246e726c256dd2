#include "plaintext/module_locale.h"

#include <gtest/gtest.h>

namespace {

struct SeparatorCase {
    QLocale locale;
    char16_t date, time, decimal;
};

TEST(ModuleLocale, SeparatorsAreReadFromTheLocaleFormats)
{
    const SeparatorCase cases[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil), u'/', u':', u','},
        {QLocale(QLocale::English, QLocale::UnitedStates), u'/', u':', u'.'},
        {QLocale(QLocale::German, QLocale::Germany), u'.', u':', u','},
        {QLocale(QLocale::Finnish, QLocale::Finland), u'.', u'.', u','},
        {QLocale::c(), u'/', u':', u'.'},
    };
    for (const SeparatorCase &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(plaintext::dateSeparator(c.locale), QChar(c.date));
        EXPECT_EQ(plaintext::timeSeparator(c.locale), QChar(c.time));
        EXPECT_EQ(plaintext::decimalSeparator(c.locale), QChar(c.decimal));
    }
}

// A host that sets Qt's default locale sets the module's.
TEST(ModuleLocale, IsQtsDefaultLocale)
{
    const QLocale previous;
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(plaintext::moduleLocale(), locale);
        EXPECT_EQ(plaintext::dateSeparator(), plaintext::dateSeparator(locale));
        EXPECT_EQ(plaintext::decimalSeparator(), plaintext::decimalSeparator(locale));
    }
    QLocale::setDefault(previous);
}

} // namespace
