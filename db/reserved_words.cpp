#include "db/reserved_words.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace db {

namespace {

// Oracle's SQL reserved words, as its SQL Language Reference lists them.
constexpr char16_t kWords[] =
    u"ACCESS ADD ALL ALTER AND ANY AS ASC AUDIT BETWEEN BY CHAR CHECK CLUSTER COLUMN "
    u"COLUMN_VALUE COMMENT COMPRESS CONNECT CREATE CURRENT DATE DECIMAL DEFAULT DELETE DESC "
    u"DISTINCT DROP ELSE EXCLUSIVE EXISTS FILE FLOAT FOR FROM GRANT GROUP HAVING IDENTIFIED "
    u"IMMEDIATE IN INCREMENT INDEX INITIAL INSERT INTEGER INTERSECT INTO IS LEVEL LIKE LOCK "
    u"LONG MAXEXTENTS MINUS MLSLABEL MODE MODIFY NESTED_TABLE_ID NOAUDIT NOCOMPRESS NOT "
    u"NOWAIT NULL NUMBER OF OFFLINE ON ONLINE OPTION OR ORDER PCTFREE PRIOR PUBLIC RAW RENAME "
    u"RESOURCE REVOKE ROW ROWID ROWNUM ROWS SELECT SESSION SET SHARE SIZE SMALLINT START "
    u"SUCCESSFUL SYNONYM SYSDATE TABLE THEN TO TRIGGER UID UNION UNIQUE UPDATE USER VALIDATE "
    u"VALUES VARCHAR VARCHAR2 VIEW WHENEVER WHERE WITH";

} // namespace

bool isOracleReservedWord(QStringView word)
{
    static const std::vector<std::u16string_view> sorted = [] {
        std::vector<std::u16string_view> words;
        const std::u16string_view all(kWords);
        for (size_t at = 0; at < all.size();) {
            const size_t end = std::min(all.find(u' ', at), all.size());
            words.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        std::sort(words.begin(), words.end());
        return words;
    }();
    const QString upper = word.toString().toUpper();
    const std::u16string_view key(reinterpret_cast<const char16_t *>(upper.utf16()), upper.size());
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

} // namespace db
