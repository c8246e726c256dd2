#pragma once
// How the module turns dates and field values into text when no format is named: the
// module's short date format ("dd/mm/yyyy" by default), whose '/' stands for the date
// separator, and the decimal and time separators, all of the module's locale
// (plaintext/module_locale.h).

#include "db/value.h"

#include <QDateTime>
#include <QString>

namespace data {

// The pattern uses d, m, y for day, month, year and '/' for the date separator.
void setShortDateFormat(const QString &pattern);
QString shortDateFormat();

QString formatShortDate(const QDate &date);
// The short date, then " hh:mm:ss" with the locale's time separator.
QString formatDateTimeStamp(const QDateTime &dateTime);

// A value as a field shows it as text: numbers with the locale's decimal separator,
// dates in the short date format (with the time when it has one), text as it is.
QString asText(const db::Value &value);

} // namespace data
