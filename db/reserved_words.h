#pragma once
// Oracle's reserved words: the words Oracle refuses as an unquoted name (and so as an
// unquoted password in SET ROLE ... IDENTIFIED BY, which the embedded backend refuses alike).

#include <QStringView>

namespace db {

// Compared without regard to case.
bool isOracleReservedWord(QStringView word);

} // namespace db
