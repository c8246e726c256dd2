#pragma once
// The one place that decides the module's locale: the regional settings whose separators the
// module's numbers and dates use (the report, the numeric edit, the data module's default texts).
//
// It is Qt's default locale. Qt sets that from the computer's regional settings at start, so the
// module follows the workstation, and a host or a test that sets another with
// QLocale::setDefault changes it for every part of the module at once.

#include <QChar>
#include <QLocale>

namespace plaintext {

QLocale moduleLocale();

// The first character of the locale's short date format that is neither a letter, a blank nor
// a quote; '/' when there is none.
QChar dateSeparator(const QLocale &locale = moduleLocale());
// The same in the locale's long time format; ':' when there is none.
QChar timeSeparator(const QLocale &locale = moduleLocale());
// The locale's decimal mark; '.' when it has none.
QChar decimalSeparator(const QLocale &locale = moduleLocale());

} // namespace plaintext
