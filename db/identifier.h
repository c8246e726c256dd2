#pragma once
// The one check for a name that goes into statement text unquoted: a table, column, schema or
// package name. Only a name that passes is spliced into SQL; everything else a caller sends
// travels as a bound value.
//
// The default is Oracle's unquoted name: an ASCII letter, then letters, digits, '_', '$' or
// '#', at most 30 characters. Each caller narrows or widens that with the rules it needs.

#include <QStringView>

namespace db {

struct NameRules {
    int maxParts = 1;          // 2 admits SCHEMA.NAME, 3 SCHEMA.PACKAGE.NAME as well
    int maxLength = 30;        // characters per part; 0: no limit
    bool dollarAndHash = true; // '$' and '#' after the first character
    bool leadingUnderscore = false;
};

bool isPlainName(QStringView name, const NameRules &rules = {});

} // namespace db
