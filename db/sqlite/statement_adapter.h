#pragma once
// The statement adapter: maps the few Oracle forms SQLite cannot parse to forms it can,
// working on tokens outside literals, comments and quoted names. Nothing else is rewritten.
//
//   SCHEMA.PACKAGE.ROUTINE(...) / SCHEMA.ROUTINE   ->  a registered SQL function
//   SYSDATE, USER                                   ->  ORA_SYSDATE(), ORA_USER()
//   DELETE table WHERE ...                          ->  DELETE FROM table WHERE ...
//   BEGIN call; END;                                ->  SELECT call
//   a || b || c                                     ->  ORA_CONCAT(a, b, c)  (nulls as '')
//   ''                                              ->  NULL                 (Oracle's empty text)
//   :name                                           ->  :NAME                (case-insensitive)
//   SET ROLE role IDENTIFIED BY password            ->  handled by the backend, not SQLite

#include <QString>
#include <QStringList>

namespace db::sqlite {

struct AdaptedStatement {
    enum class Kind { Sql, SetRole } kind = Kind::Sql;
    QString sql;      // Kind::Sql: the SQLite text
    QString role;     // Kind::SetRole
    QString password; // Kind::SetRole; never logged
};

// Throws db::Error for a malformed SET ROLE or BEGIN ... END block.
AdaptedStatement adaptStatement(const QString &oracleSql);

} // namespace db::sqlite
