#include "plaintext/module_locale.h"

namespace plaintext {

namespace {

QChar separatorIn(const QString &format, QChar fallback)
{
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    return fallback;
}

} // namespace

QLocale moduleLocale()
{
    return QLocale();
}

QChar dateSeparator(const QLocale &locale)
{
    return separatorIn(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QChar timeSeparator(const QLocale &locale)
{
    return separatorIn(locale.timeFormat(QLocale::LongFormat), u':');
}

QChar decimalSeparator(const QLocale &locale)
{
    const QString mark = locale.decimalPoint();
    return mark.isEmpty() ? QChar(u'.') : mark.at(0);
}

} // namespace plaintext
