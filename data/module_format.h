#pragma once
// How the module turns dates and field values into text when no format is named: the
// module's short date format ("dd/mm/yyyy" by default), whose '/' stands for the computer's
// date separator, and the computer's decimal and time separators.

#include "db/value.h"

#include <QDateTime>
#include <QString>

namespace data {

// The pattern uses d, m, y for day, month, year and '/' for the date separator.
void setShortDateFormat(const QString &pattern);
QString shortDateFormat();

QChar dateSeparator();   // of the computer's regional settings
QChar timeSeparator();

QString formatShortDate(const QDate &date);
// The short date, then " hh:mm:ss" with the computer's time separator.
QString formatDateTimeStamp(const QDateTime &dateTime);

// A value as a field shows it as text: numbers with the computer's decimal separator,
// dates in the short date format (with the time when it has one), text as it is.
QString asText(const db::Value &value);

} // namespace data
