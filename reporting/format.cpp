#include "reporting/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace reporting {

namespace {

struct Section {
    QString prefix, suffix;
    bool grouping = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

Section parseSection(QStringView text)
{
    Section s;
    qsizetype first = 0;
    while (first < text.size() && !isPlaceholder(text[first]))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isPlaceholder(text[last - 1]))
        --last;
    s.prefix = text.left(first).toString();
    s.suffix = text.mid(last).toString();
    bool afterPoint = false;
    for (QChar c : text.mid(first, last - first)) {
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            s.grouping = true;
        } else if (afterPoint) {
            ++s.maxDecimals;
            if (c == u'0')
                s.minDecimals = s.maxDecimals;
        } else if (c == u'0') {
            ++s.minInteger;
        }
    }
    return s;
}

// Integer and fraction digits of |value| rounded half away from zero at `decimals` places,
// working on the value's 15 significant decimal digits.
void roundedDigits(double value, int decimals, QString *integer, QString *fraction)
{
    // d.dddddddddddddde+XX; to_chars, unlike printf, writes '.' whatever the C locale.
    char buf[40] = {};
    std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14);
    QString digits = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, 14);
    int pointPos = std::atoi(buf + 17) + 1; // digits before the decimal mark
    const int keep = pointPos + decimals;
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        for (int i = keep - 1; up && i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                if (i == 0) {
                    digits.prepend(u'1');
                    ++pointPos;
                }
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (up && keep == 0) {
            digits = QStringLiteral("1");
            ++pointPos;
        }
    }
    // Place the digits around the decimal mark.
    QString all = digits;
    if (pointPos < 0) {
        all.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    if (all.size() < pointPos + decimals)
        all.append(QString(pointPos + decimals - all.size(), u'0'));
    *integer = all.left(pointPos);
    *fraction = all.mid(pointPos, decimals);
}

QString applySection(double value, const Section &s, const QLocale &locale)
{
    QString integer, fraction;
    roundedDigits(value, s.maxDecimals, &integer, &fraction);
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer == u"0" && s.minInteger == 0)
        integer.clear();
    if (integer.size() < s.minInteger)
        integer.prepend(QString(s.minInteger - integer.size(), u'0'));
    if (s.grouping) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, sep);
    }
    QString out = s.prefix + integer;
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    return out + s.suffix;
}

bool roundsToZero(double value, int decimals)
{
    QString integer, fraction;
    roundedDigits(value, decimals, &integer, &fraction);
    for (QChar c : integer + fraction)
        if (c != u'0')
            return false;
    return true;
}

QString defaultNumberText(double v, const QLocale &locale)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    s.replace(u'.', locale.decimalPoint());
    return s;
}

} // namespace

QString formatDate(const QDate &date, const QLocale &locale)
{
    if (!date.isValid())
        return {};
    const QChar sep = plaintext::dateSeparator(locale);
    return QStringLiteral("%1%2%3%2%4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatNumber(double value, QStringView pattern, const QLocale &locale)
{
    const qsizetype semi = pattern.indexOf(u';');
    const Section positive = parseSection(semi < 0 ? pattern : pattern.left(semi));
    if (value >= 0 || roundsToZero(value, positive.maxDecimals))
        return applySection(value, positive, locale);
    if (semi < 0)
        return u'-' + applySection(value, positive, locale);
    return applySection(value, parseSection(pattern.mid(semi + 1)), locale);
}

QString formatValue(const db::Value &value, QStringView pattern, const QLocale &locale)
{
    if (value.isNull())
        return {};
    if (value.kind() == db::Kind::DateTime) {
        const db::DateTime dt = value.toDateTime();
        QString text = formatDate(dt.date(), locale);
        if (dt.hasTime())
            text += u' ' + dt.toQDateTime().time().toString(u"HH:mm:ss");
        return text;
    }
    if (value.isNumeric()) {
        if (!pattern.isEmpty())
            return formatNumber(value.toDouble(), pattern, locale);
        if (value.isInteger())
            return value.toString();
        return defaultNumberText(value.toDouble(), locale);
    }
    return value.toString();
}

} // namespace reporting
