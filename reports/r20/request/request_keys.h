#pragma once
// The production orders typed in the order memo, written to key 1 of the session filter
// table TULMO.CLAUSULA_IN.

#include "db/connection.h"
#include "errors/error.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace r20 {

// An order line as the platform's integer conversion reads it: leading blanks, an optional
// sign and decimal digits within the 32-bit range, nothing after them.
std::optional<std::int32_t> parseOrderNumber(const QString &line);

// A non-blank order line that is no whole number.
class InvalidOrderNumber : public errors::ModuleError {
public:
    explicit InvalidOrderNumber(const QString &line);
    const QString &line() const { return line_; }

private:
    QString line_;
};

// InsereOrdemProducao: rewrites key 1 with one row per non-blank line of the memo. A line
// that is no whole number raises InvalidOrderNumber after the lines before it are written.
void InsereOrdemProducao(db::Connection &connection, const QString &memoText);

} // namespace r20
