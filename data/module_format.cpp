#include "data/module_format.h"

#include "plaintext/module_locale.h"

#include <QLocale>

namespace data {

namespace {

QString &shortDatePattern()
{
    static QString pattern = QStringLiteral("dd/mm/yyyy");
    return pattern;
}

QString quoted(QChar c)
{
    return c == u'\'' ? QStringLiteral("''") : QStringLiteral("'") + c + u'\'';
}

// Our pattern in Qt's notation: m is the month (M), '/' the date separator.
QString qtDateFormat()
{
    QString out;
    // A copy read as const: the layout formats dates on a thread of its own, and iterating the
    // shared text itself could detach it under another thread.
    const QString pattern = shortDatePattern();
    for (QChar c : pattern) {
        if (c == u'm' || c == u'M')
            out += u'M';
        else if (c == u'/')
            out += quoted(plaintext::dateSeparator());
        else if (c == u'd' || c == u'y')
            out += c;
        else if (c == u'D' || c == u'Y')
            out += c.toLower();
        else
            out += quoted(c);
    }
    return out;
}

} // namespace

void setShortDateFormat(const QString &pattern)
{
    shortDatePattern() = pattern;
}

QString shortDateFormat()
{
    return shortDatePattern();
}

QString formatShortDate(const QDate &date)
{
    return QLocale::c().toString(date, qtDateFormat());
}

QString formatDateTimeStamp(const QDateTime &dateTime)
{
    const QString sep = quoted(plaintext::timeSeparator());
    return formatShortDate(dateTime.date()) + u' ' +
           QLocale::c().toString(dateTime.time(), QStringLiteral("HH") + sep + "mm" + sep + "ss");
}

QString asText(const db::Value &value)
{
    switch (value.kind()) {
    case db::Kind::Single:
    case db::Kind::Double:
    case db::Kind::Currency:
        return QString::number(value.toDouble(), 'g', 15)
            .replace(u'.', plaintext::moduleLocale().decimalPoint());
    case db::Kind::DateTime: {
        const db::DateTime d = value.toDateTime();
        return d.hasTime() ? formatDateTimeStamp(d.toQDateTime()) : formatShortDate(d.date());
    }
    default: return value.toString();
    }
}

} // namespace data
